#pragma once

#include "engine/core/Component.h"
#include "engine/render/IAlphaTarget.h"

namespace engine {

// Fades and switches off a whole panel at once. Going down the hierarchy, the enabled groups
// combine: alphas multiply, interactable and blocksRaycasts are true only if every group above
// says so. A group with ignoreParentGroups starts afresh: nothing above it counts. Graphics
// draw with the combined alpha; where raycasts are not blocked, pointers pass through to
// whatever lies below; where interaction is off, pointers are caught but nothing reacts
// (buttons grey out).
class CanvasGroup : public Component, public IAlphaTarget {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Fields(FieldVisitor& v) override;
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }

  struct State {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  // The state below object's groups, given the state above it (one step of a walk down).
  static State Combine(const GameObject* object, const State& above);
  // The combined state at an object, whether or not it is active.
  static State StateOf(const GameObject* object);
  static float EffectiveAlpha(const GameObject* object) { return StateOf(object).alpha; }
  static bool GroupsAllowInteraction(const GameObject* object) {
    return StateOf(object).interactable;
  }
  static bool GroupsBlockRaycasts(const GameObject* object) {
    return StateOf(object).blocksRaycasts;
  }
};

}  // namespace engine
