#pragma once

#include <cstdint>

#include "base/effects/BaseTransitionCore.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

namespace base {

// Enter and leave transitions of a UI element: it fades the alpha of a canvas group on the
// element and slides the anchored position by the parent rectangle's width (left, right) or
// height (down, up). While a transition runs the element takes no clicks and ignores the
// canvas groups above it, so a panel fading in under a fading parent is not faded twice.
class BaseTransitionUI : public BaseTransitionCore {
 public:
  BaseTransitionUI() { useScaledTime = false; }

  FlatTransitionType transitionInType = FlatTransitionType::fade;
  FlatTransitionType transitionOutType = FlatTransitionType::fade;
  // Found at first use; a canvas group is added when the element has none.
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::RectTransform* rectTransform = nullptr;

  void RestoreOriginalData() override;

  // Start a transition with the given settings on any object, adding the component when it is
  // missing. A running enter is left alone by the first, a running leave by the second.
  static BaseTransitionUI* StartTransitionInCustom(engine::GameObject* object,
                                                   FlatTransitionType type, float wait, float time);
  static BaseTransitionUI* StartTransitionOutCustom(engine::GameObject* object,
                                                    FlatTransitionType type, float wait, float time,
                                                    bool destroy);

 protected:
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
  void BeginTransition() override;
};

}  // namespace base
