#pragma once

#include <cstdint>

#include "base/effects/BaseTransitionCore.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace base {

// Enter and leave transitions of a mesh object: it fades the material colour alpha of the first
// mesh renderer among the object and its children and slides the world position by
// transitionMove world units, along z too.
class BaseTransition : public BaseTransitionCore {
 public:
  TransitionMotion transitionInType = TransitionMotion::fade;
  TransitionMotion transitionOutType = TransitionMotion::fade;
  // Found among the object and its children at first use.
  engine::MeshRenderer* meshRenderer = nullptr;

  // Start a transition with the given settings on any object, adding the component when it is
  // missing. A running enter is left alone by both.
  static BaseTransition* StartTransitionInCustom(engine::GameObject* object, TransitionMotion type,
                                                 float wait, float time);
  static BaseTransition* StartTransitionOutCustom(engine::GameObject* object, TransitionMotion type,
                                                  float wait, float time, bool destroy);

 protected:
  float transitionMove = 10.0f;

  void FindParts() override;
  TransitionMotion EnterMotion() const override;
  TransitionMotion LeaveMotion() const override;
  void InTypeField(engine::FieldVisitor& v) override;
  void OutTypeField(engine::FieldVisitor& v) override;
  void ReadPose(ObjectData& pose) override;
  void WriteAlpha(float alpha) override;
  void WriteScale(const glm::vec3& scale) override;
  void WriteAngle(const glm::vec3& angle) override;
  void WritePos(const glm::vec3& pos) override;
  float MoveDistance(int axis) override;
};

}  // namespace base
