/*
 * Starts, queries and ends an object's transition without the caller knowing which of three
 * components it carries, and removes or switches its children. The transition calls go through
 * GetTransition and then use the common base class; where there is none, entering and leaving fall
 * back to the active flag. Returned durations are read from the component's fields after the start
 * call.
 */
#include "base/extensions/BaseExtensionsUtilities.h"

#include "base/effects/BaseTransition.h"
#include "base/effects/BaseTransition2D.h"
#include "base/effects/BaseTransitionUI.h"
#include "engine/core/Objects.h"

namespace base {

// The order decides which component answers when an object carries several. Null input gives null,
// which is why the two IsOn queries need no check of their own.
BaseTransitionCore* BaseExtensionsUtilities::GetTransition(const engine::GameObject* object) {
  if (!object) return nullptr;
  if (auto* ui = object->GetComponent<BaseTransitionUI>()) return ui;
  if (auto* sprite = object->GetComponent<BaseTransition2D>()) return sprite;
  return object->GetComponent<BaseTransition>();
}

float BaseExtensionsUtilities::TransitionIn(engine::GameObject* object, bool skipWait,
                                            bool forceTransition) {
  if (!object) return 0.0f;
  BaseTransitionCore* t = GetTransition(object);
  if (!t) {
    object->SetActive(true);
    return 0.0f;
  }
  t->StartTransitionIn(skipWait, forceTransition);
  return t->transitionInWait + t->transitionInTime;
}

float BaseExtensionsUtilities::TransitionOut(engine::GameObject* object, bool skipWait) {
  if (!object) return 0.0f;
  BaseTransitionCore* t = GetTransition(object);
  if (!t) {
    object->SetActive(false);
    return 0.0f;
  }
  t->StartTransitionOut(skipWait);
  return t->transitionOutWait + t->transitionOutTime;
}

bool BaseExtensionsUtilities::IsOnTransitionIn(const engine::GameObject* object) {
  BaseTransitionCore* t = GetTransition(object);
  return t && t->onTransitionIn;
}

bool BaseExtensionsUtilities::IsOnTransitionOut(const engine::GameObject* object) {
  BaseTransitionCore* t = GetTransition(object);
  return t && t->onTransitionOut;
}

float BaseExtensionsUtilities::RemoveWithTransition(engine::GameObject* object, bool destroyOnEnd,
                                                    bool destroyIfNoTransition) {
  if (!object) return 0.0f;
  BaseTransitionCore* t = GetTransition(object);
  if (!t) {
    if (destroyIfNoTransition) engine::Destroy(object);
    return 0.0f;
  }
  // Set before the start so that the leave already runs with it. It is written on every call, so
  // false clears an earlier true, and it is not restored afterwards.
  t->transitionOutDestroy = destroyOnEnd;
  t->StartTransitionOut(false);
  return t->transitionOutWait + t->transitionOutTime;
}

void BaseExtensionsUtilities::RemoveChilds(engine::GameObject* object, bool immediate) {
  if (!object) return;
  engine::Transform& parent = object->transform();
  // Counting down keeps the remaining indices valid while immediate detaches children: with three,
  // it visits 2, 1, 0. The test comes before the decrement, so an empty list never enters the
  // body.
  for (size_t i = parent.childCount(); i-- > 0;) {
    engine::GameObject* child = parent.GetChild(i)->gameObject();
    if (immediate) {
      // The engine frees objects only at the end of the frame; what the caller can see (the
      // child list, the child taking part in the frame) changes now.
      child->SetActive(false);
      child->transform().SetParent(nullptr);
    }
    engine::Destroy(child);
  }
}

void BaseExtensionsUtilities::ActivateChilds(engine::GameObject* object, bool active) {
  if (!object) return;
  engine::Transform& parent = object->transform();
  for (size_t i = 0; i < parent.childCount(); ++i)
    parent.GetChild(i)->gameObject()->SetActive(active);
}

}  // namespace base
