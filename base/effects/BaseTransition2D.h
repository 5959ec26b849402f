#pragma once

#include <cstdint>

#include "base/effects/BaseTransitionCore.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace base {

// Enter and leave transitions of a sprite object: it fades the colour alpha of the object's own
// sprite renderer and slides the world position by transitionMove world units.
class BaseTransition2D : public BaseTransitionCore {
 public:
  FlatTransitionType transitionInType = FlatTransitionType::fade;
  FlatTransitionType transitionOutType = FlatTransitionType::fade;
  // Found on the object itself at first use.
  engine::SpriteRenderer* spriteRenderer = nullptr;

  // This variant's name for saving the normal pose.
  void SaveOriginal() { SaveOriginalData(); }

  // Start a transition with the given settings on any object, adding the component when it is
  // missing. A running enter is left alone by both.
  static BaseTransition2D* StartTransitionInCustom(engine::GameObject* object,
                                                   FlatTransitionType type, float wait, float time);
  static BaseTransition2D* StartTransitionOutCustom(engine::GameObject* object,
                                                    FlatTransitionType type, float wait, float time,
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
