/*
 * Samples keyframe tracks at a given time and loads clip files by name. The vector and float
 * samplers share one linear interpolation, while the boolean one steps from key to key. All three
 * find their place by binary search, so keys must be in ascending time order.
 */
#include "engine/render/AnimatorClip.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"

namespace engine {

namespace {

// Index of the last key at or before t, or -1 when t is before every key.
template <class Key>
int KeyAtOrBefore(const std::vector<Key>& keys, float t) {
  // The search finds the first key later than t, and the key before it is the answer: with keys at
  // 0, 1 and 2, t = 1 gives 2 - 1 = 1 and t = -0.5 gives -1.
  auto it = std::upper_bound(keys.begin(), keys.end(), t,
                             [](float time, const Key& k) { return time < k.time; });
  return static_cast<int>(it - keys.begin()) - 1;
}

template <class Key, class Value>
Value Interpolate(const std::vector<Key>& keys, float t, Value none) {
  if (keys.empty()) return none;
  // Of several keys sharing one time the last is found, so two keys at the same time make a jump.
  int i = KeyAtOrBefore(keys, t);
  if (i < 0) return keys.front().value;
  if (i + 1 >= static_cast<int>(keys.size())) return keys.back().value;
  const Key& a = keys[static_cast<size_t>(i)];
  const Key& b = keys[static_cast<size_t>(i) + 1];
  float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  // Keys (1, 10) and (3, 20) at t = 1.5 give 10 + 10 * 0.25 = 12.5.
  return a.value + (b.value - a.value) * ((t - a.time) / span);
}

template <class Key>
float LastTime(const std::vector<Key>& keys) {
  return keys.empty() ? 0.0f : keys.back().time;
}

}  // namespace

bool AnimatorTrack::isVector() const {
  return property != AnimatorProperty::Alpha && property != AnimatorProperty::Active;
}

void AnimatorTrack::Fields(FieldVisitor& v) {
  v("path", path);
  // The property comes first so a reader knows what the keys hold.
  v("property", property);
  if (property == AnimatorProperty::Alpha)
    v("keys", floatKeys);
  else if (property == AnimatorProperty::Active)
    v("keys", boolKeys);
  else
    v("keys", vectorKeys);
}

float AnimatorTrack::EndTime() const {
  if (property == AnimatorProperty::Alpha) return LastTime(floatKeys);
  if (property == AnimatorProperty::Active) return LastTime(boolKeys);
  return LastTime(vectorKeys);
}

glm::vec3 AnimatorTrack::SampleVector(float t) const {
  return Interpolate(vectorKeys, t, glm::vec3(0.0f));
}

float AnimatorTrack::SampleFloat(float t) const { return Interpolate(floatKeys, t, 1.0f); }

bool AnimatorTrack::SampleBool(float t) const {
  if (boolKeys.empty()) return true;
  int i = KeyAtOrBefore(boolKeys, t);
  // Before the first key the index is -1; raising it to 0 lets the first key's value hold.
  return boolKeys[static_cast<size_t>(std::max(i, 0))].value;
}

float AnimatorClip::Length() const {
  // A length of zero or less falls through to the latest track end: tracks ending at 0.5 and 1.25
  // give 1.25, and no tracks give 0.
  if (length > 0.0f) return length;
  float end = 0.0f;
  for (const AnimatorTrack& track : tracks) end = std::max(end, track.EndTime());
  return end;
}

const AnimatorClip* AssetLookup<AnimatorClip>::Find(const std::string& name) {
  static std::map<std::string, std::unique_ptr<AnimatorClip>> loaded;
  const std::string path = DataPaths::Data("animations/" + name + ".json");
  auto it = loaded.find(path);
  if (it != loaded.end()) return it->second.get();
  // A missing file is not remembered, so a later call looks for it again.
  if (!std::ifstream(path)) return nullptr;
  auto clip = std::make_unique<AnimatorClip>();
  FromJsonValue(ReadJsonFile(path), *clip, path);
  // The map owns each clip through a pointer and never drops one, so the returned address stays
  // valid as more clips load.
  return loaded.emplace(path, std::move(clip)).first->second.get();
}

}  // namespace engine
