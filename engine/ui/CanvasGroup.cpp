/*
 * Folds the enabled groups on an object into one state, either as one step of a caller's walk down
 * or by recursing through the parents.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/data/FieldVisitor.h"

namespace engine {

void CanvasGroup::Fields(FieldVisitor& v) {
  v("alpha", alpha);
  v("interactable", interactable);
  v("blocksRaycasts", blocksRaycasts);
  v("ignoreParentGroups", ignoreParentGroups);
}

CanvasGroup::State CanvasGroup::Combine(const GameObject* object, const State& above) {
  State own;
  bool ignore = false;
  bool any = false;
  // Groups on the same object combine with each other first, so one that ignores parents cuts off
  // the state above for them all.
  for (const auto& c : object->components()) {
    auto* group = dynamic_cast<const CanvasGroup*>(c.get());
    if (!group || !group->enabled()) continue;
    any = true;
    // Clamped per group: 1.5 counts as 1, so it cannot cancel another group's 0.5.
    own.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
    own.interactable = own.interactable && group->interactable;
    own.blocksRaycasts = own.blocksRaycasts && group->blocksRaycasts;
    ignore = ignore || group->ignoreParentGroups;
  }
  if (!any) return above;
  if (ignore) return own;
  return {above.alpha * own.alpha, above.interactable && own.interactable,
          above.blocksRaycasts && own.blocksRaycasts};
}

CanvasGroup::State CanvasGroup::StateOf(const GameObject* object) {
  if (!object) return {};
  const Transform* parent = object->transform().parent();
  // Parents resolve first; past the root, null yields the defaults, alpha 1 and everything
  // allowed.
  return Combine(object, StateOf(parent ? parent->gameObject() : nullptr));
}

}  // namespace engine
