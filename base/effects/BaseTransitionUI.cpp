/*
 * Drives a UI element's canvas group and rectangle for the shared transition core. Besides the
 * pose, it saves two canvas group switches, changes them for the length of the transition and puts
 * them back with every restore. That works only in the core's order: read the pose, then begin,
 * then restore. Both parts are looked up before a pose is read or restored, so the write hooks use
 * them without checks.
 */
#include "base/effects/BaseTransitionUI.h"

#include "base/core/CheckedEnumField.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace base {

BaseTransitionUI* BaseTransitionUI::StartTransitionInCustom(engine::GameObject* object,
                                                            FlatTransitionType type, float wait,
                                                            float time) {
  return StartInCustom<BaseTransitionUI>(object, type, wait, time);
}

// A running enter does not block this: StartTransitionOut puts the panel in its normal pose and
// leaves from there. When a leave is running, the settings passed in are dropped.
BaseTransitionUI* BaseTransitionUI::StartTransitionOutCustom(engine::GameObject* object,
                                                             FlatTransitionType type, float wait,
                                                             float time, bool destroy) {
  // A panel already leaving keeps its leave; asking again must not restart it.
  return StartOutCustom<BaseTransitionUI>(object, type, wait, time, destroy, false);
}

void BaseTransitionUI::FindParts() {
  if (!canvasGroup) {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
  }
  if (!rectTransform) {
    rectTransform = GetComponent<engine::RectTransform>();
    if (!rectTransform) rectTransform = gameObject()->AddComponent<engine::RectTransform>();
  }
}

TransitionMotion BaseTransitionUI::EnterMotion() const {
  return FlatTransitionMotion(static_cast<int>(transitionInType));
}
TransitionMotion BaseTransitionUI::LeaveMotion() const {
  return FlatTransitionMotion(static_cast<int>(transitionOutType));
}

void BaseTransitionUI::InTypeField(engine::FieldVisitor& v) {
  CheckedEnumField(v, "BaseTransitionUI", "transitionInType", transitionInType, 14);
}
void BaseTransitionUI::OutTypeField(engine::FieldVisitor& v) {
  CheckedEnumField(v, "BaseTransitionUI", "transitionOutType", transitionOutType, 14);
}

void BaseTransitionUI::ReadPose(ObjectData& pose) {
  FindParts();
  pose.angle = transform()->localEulerAngles();
  // The anchored position has no depth; z is a filler that WritePos drops again.
  pose.pos = glm::vec3(rectTransform->anchoredPosition(), 0.0f);
  pose.scale = transform()->localScale();
  pose.alpha = canvasGroup->alpha;
  pose.canvasInteractable = canvasGroup->interactable;
  pose.canvasIgnoreParentGroup = canvasGroup->ignoreParentGroups;
}

// Must run after ReadPose, or the restore would put back these temporary values instead of the
// element's own.
void BaseTransitionUI::BeginTransition() {
  canvasGroup->interactable = false;
  canvasGroup->ignoreParentGroups = true;
}

// The two switches have no change mark and are written on every call, so a pose must have been
// saved before. The core calls this only after a transition has started.
void BaseTransitionUI::RestoreOriginalData() {
  FindParts();
  BaseTransitionCore::RestoreOriginalData();
  canvasGroup->interactable = originalData.canvasInteractable;
  canvasGroup->ignoreParentGroups = originalData.canvasIgnoreParentGroup;
}

void BaseTransitionUI::WriteAlpha(float alpha) { canvasGroup->alpha = alpha; }
void BaseTransitionUI::WriteScale(const glm::vec3& scale) { transform()->SetLocalScale(scale); }
void BaseTransitionUI::WriteAngle(const glm::vec3& angle) {
  transform()->SetLocalEulerAngles(angle);
}
void BaseTransitionUI::WritePos(const glm::vec3& pos) {
  rectTransform->SetAnchoredPosition(glm::vec2(pos));
}

float BaseTransitionUI::MoveDistance(int axis) {
  // Far enough to take the element fully out of its parent whatever its own size.
  engine::RectTransform* parent = rectTransform->parentRectTransform();
  // Without a parent rectangle a slide stays in place, though a fade still shows.
  if (!parent) return 0.0f;
  // In a parent 800 wide, an element at x = 20 leaving to the right ends at 820.
  return axis == 0 ? parent->rect().width : parent->rect().height;
}

}  // namespace base
