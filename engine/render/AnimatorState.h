#pragma once

#include <string>
#include <vector>

#include "engine/data/FieldVisitor.h"
#include "engine/render/AnimatorClip.h"

namespace engine {

// An integer parameter of an animator controller and its starting value.
struct AnimatorParameter {
  std::string name;
  int value = 0;
  void Fields(FieldVisitor& v) {
    v("name", name);
    v("value", value);
  }
};

struct AnimatorCondition {
  std::string parameter;
  int value = 0;
};

// One state of an animator controller:
//   { "name": "reveal", "when": {"AnimState": 1}, "clip": { ...inline clip... } }
//   { "when": {"AnimState": 2}, "clipAsset": "backgrounds/hide" }
// It applies while every parameter in `when` equals its value; an empty `when` always applies,
// which makes a last state without one the default. `when` names only declared parameters, so a
// misspelt name is a load error. A named clipAsset plays instead of the inline clip.
struct AnimatorState {
  std::string name;
  std::vector<AnimatorCondition> when;
  AnimatorClip clip;
  AnimatorClipRef clipAsset;

  const AnimatorClip& activeClip() const { return clipAsset ? *clipAsset.get() : clip; }
  bool Matches(const std::vector<AnimatorParameter>& values) const;

  // Like a record's Fields, but `when` is an object keyed by parameter names, so the visitor
  // has to be told which names there are.
  void Visit(FieldVisitor& v, const std::vector<AnimatorParameter>& parameters);
};

}  // namespace engine
