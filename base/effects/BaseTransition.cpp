/*
 * Connects the shared enter and leave mechanism to a mesh object. The core calls the read hook
 * when a transition starts and the write hooks while it runs, and these pass the values on to the
 * transform and the material colour. ReadPose looks up the renderer first, so the later alpha
 * writes go to the one it read. Angle and scale are local, position is world.
 */
#include "base/effects/BaseTransition.h"

#include "base/core/CheckedEnumField.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace base {

BaseTransition* BaseTransition::StartTransitionInCustom(engine::GameObject* object,
                                                        TransitionMotion type, float wait,
                                                        float time) {
  return StartInCustom<BaseTransition>(object, type, wait, time);
}

BaseTransition* BaseTransition::StartTransitionOutCustom(engine::GameObject* object,
                                                         TransitionMotion type, float wait,
                                                         float time, bool destroy) {
  // A leave already running is not restarted, but it takes over the new wait, time and destroy
  // setting; its end pose was fixed when it started.
  return StartOutCustom<BaseTransition>(object, type, wait, time, destroy, true);
}

void BaseTransition::FindParts() {
  // Inactive children count: the object is usually still off when its enter is asked for.
  if (!meshRenderer) meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
}

TransitionMotion BaseTransition::EnterMotion() const {
  return MeshTransitionMotion(static_cast<int>(transitionInType));
}
TransitionMotion BaseTransition::LeaveMotion() const {
  return MeshTransitionMotion(static_cast<int>(transitionOutType));
}

void BaseTransition::InTypeField(engine::FieldVisitor& v) {
  CheckedEnumField(v, "BaseTransition", "transitionInType", transitionInType, 17);
}
void BaseTransition::OutTypeField(engine::FieldVisitor& v) {
  CheckedEnumField(v, "BaseTransition", "transitionOutType", transitionOutType, 17);
}

void BaseTransition::ReadPose(ObjectData& pose) {
  FindParts();
  pose.angle = transform()->localEulerAngles();
  pose.pos = transform()->position();
  pose.scale = transform()->localScale();
  // Without a renderer the alpha counts as 1 and WriteAlpha does nothing, so slides, turns and
  // scaling still work.
  pose.alpha = meshRenderer ? meshRenderer->material.color.a : 1.0f;
}

void BaseTransition::WriteAlpha(float alpha) {
  if (meshRenderer) meshRenderer->material.color.a = alpha;
}
void BaseTransition::WriteScale(const glm::vec3& scale) { transform()->SetLocalScale(scale); }
void BaseTransition::WriteAngle(const glm::vec3& angle) { transform()->SetLocalEulerAngles(angle); }
void BaseTransition::WritePos(const glm::vec3& pos) { transform()->SetPosition(pos); }
// The axis does not matter: from x = 3, a leave to the left ends at -7 with the default of 10.
float BaseTransition::MoveDistance(int) { return transitionMove; }

}  // namespace base
