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
  enum class TransitionInType : int32_t {
    fade = 0,
    left = 1,
    right = 2,
    down = 3,
    up = 4,
    front = 5,
    back = 6,
    grow = 7,
    growX = 8,
    growY = 9,
    growZ = 10,
    rotateX = 11,
    rotateX_CC = 12,
    rotateY = 13,
    rotateY_CC = 14,
    rotateZ = 15,
    rotateZ_CC = 16,
  };
  enum class TransitionOutType : int32_t {
    fade = 0,
    left = 1,
    right = 2,
    down = 3,
    up = 4,
    front = 5,
    back = 6,
    shrink = 7,
    shrinkX = 8,
    shrinkY = 9,
    shrinkZ = 10,
    rotateX = 11,
    rotateX_CC = 12,
    rotateY = 13,
    rotateY_CC = 14,
    rotateZ = 15,
    rotateZ_CC = 16,
  };

  TransitionInType transitionInType = TransitionInType::fade;
  TransitionOutType transitionOutType = TransitionOutType::fade;
  // Found among the object and its children at first use.
  engine::MeshRenderer* meshRenderer = nullptr;

  // Start a transition with the given settings on any object, adding the component when it is
  // missing. A running enter is left alone by both.
  static BaseTransition* StartTransitionInCustom(engine::GameObject* object, TransitionInType type,
                                                 float wait, float time);
  static BaseTransition* StartTransitionOutCustom(engine::GameObject* object,
                                                  TransitionOutType type, float wait, float time,
                                                  bool destroy);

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
