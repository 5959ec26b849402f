#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/AssetRef.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/NamedChoice.h"

namespace engine {

enum class AnimatorProperty { LocalPosition, LocalScale, LocalEulerAngles, Alpha, Active };

template <>
struct ChoiceNames<AnimatorProperty> {
  static constexpr const char* kKind =
      "animated property (localPosition, localScale, localEulerAngles, alpha or active)";
  static constexpr std::pair<const char*, AnimatorProperty> kNames[] = {
      {"localPosition", AnimatorProperty::LocalPosition},
      {"localScale", AnimatorProperty::LocalScale},
      {"localEulerAngles", AnimatorProperty::LocalEulerAngles},
      {"alpha", AnimatorProperty::Alpha},
      {"active", AnimatorProperty::Active}};
};

// One animated property of one object, keys in time order. The keys' value type follows the
// property: [x, y, z] for the transform properties, a number for alpha, true/false for active.
// Vectors and numbers interpolate linearly between keys; active holds each key's value until the
// next key. Before the first key and after the last the end keys hold.
struct AnimatorTrack {
  struct VectorKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
    void Fields(FieldVisitor& v) {
      v("time", time);
      v("value", value);
    }
  };
  struct FloatKey {
    float time = 0.0f;
    float value = 0.0f;
    void Fields(FieldVisitor& v) {
      v("time", time);
      v("value", value);
    }
  };
  struct BoolKey {
    float time = 0.0f;
    bool value = false;
    void Fields(FieldVisitor& v) {
      v("time", time);
      v("value", value);
    }
  };

  // The target object relative to the animator's own: child names joined by '/'; "" is itself.
  std::string path;
  NamedChoice<AnimatorProperty> property = AnimatorProperty::LocalPosition;
  // Only the list matching the property is used (and read from or written to "keys").
  std::vector<VectorKey> vectorKeys;
  std::vector<FloatKey> floatKeys;
  std::vector<BoolKey> boolKeys;

  bool isVector() const;
  float EndTime() const;
  glm::vec3 SampleVector(float t) const;
  float SampleFloat(float t) const;
  bool SampleBool(float t) const;

  void Fields(FieldVisitor& v);
};

// A keyframed animation: tracks over `length` seconds (0: up to the last key), optionally
// looping. Written inline in an animator's states or kept in data/animations/NAME.json.
struct AnimatorClip {
  float length = 0.0f;
  bool loop = false;
  std::vector<AnimatorTrack> tracks;

  float Length() const;
  void Fields(FieldVisitor& v) {
    v("length", length);
    v("loop", loop);
    v("tracks", tracks);
  }
};

// Clips in files, by name: "tutorial/hold" is data/animations/tutorial/hold.json, read once and
// kept. A missing file makes the referring field fail to load; a broken one fails with its own
// file name and JSON path.
template <>
struct AssetLookup<AnimatorClip> {
  static constexpr const char* kKind = "animation clip (data/animations/NAME.json)";
  static const AnimatorClip* Find(const std::string& name);
};

using AnimatorClipRef = AssetRef<AnimatorClip>;

}  // namespace engine
