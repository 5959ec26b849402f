/*
 * Lets the shared transition core move and fade a sprite object. The core saves a pose through
 * ReadPose at each start, then sends blended values back through the write hooks, one for each
 * part of the pose that changes. The static starters go through the core's templates, which find
 * or add the component before setting it up.
 */
#include "base/effects/BaseTransition2D.h"

#include "base/core/CheckedEnumField.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace base {

BaseTransition2D* BaseTransition2D::StartTransitionInCustom(engine::GameObject* object,
                                                            FlatTransitionType type, float wait,
                                                            float time) {
  // The start is forced, so an object that is already active plays its enter too; a null object
  // gives back null.
  return StartInCustom<BaseTransition2D>(object, type, wait, time);
}

BaseTransition2D* BaseTransition2D::StartTransitionOutCustom(engine::GameObject* object,
                                                             FlatTransitionType type, float wait,
                                                             float time, bool destroy) {
  // A piece still fading in keeps its enter; callers read back the leave time it would take.
  return StartOutCustom<BaseTransition2D>(object, type, wait, time, destroy, true);
}

void BaseTransition2D::FindParts() {
  // A renderer assigned beforehand is kept. Children are not searched, so a sprite on a child
  // keeps its own alpha.
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

// The core asks for this only when an enter starts, so a type changed halfway counts from the next
// enter on.
TransitionMotion BaseTransition2D::EnterMotion() const {
  return FlatTransitionMotion(static_cast<int>(transitionInType));
}
TransitionMotion BaseTransition2D::LeaveMotion() const {
  return FlatTransitionMotion(static_cast<int>(transitionOutType));
}

void BaseTransition2D::InTypeField(engine::FieldVisitor& v) {
  CheckedEnumField(v, "BaseTransition2D", "transitionInType", transitionInType, 14);
}
void BaseTransition2D::OutTypeField(engine::FieldVisitor& v) {
  CheckedEnumField(v, "BaseTransition2D", "transitionOutType", transitionOutType, 14);
}

void BaseTransition2D::ReadPose(ObjectData& pose) {
  FindParts();
  pose.angle = transform()->localEulerAngles();
  pose.pos = transform()->position();
  pose.scale = transform()->localScale();
  pose.alpha = spriteRenderer ? spriteRenderer->color.a : 1.0f;
}

void BaseTransition2D::WriteAlpha(float alpha) {
  if (spriteRenderer) spriteRenderer->color.a = alpha;
}
void BaseTransition2D::WriteScale(const glm::vec3& scale) { transform()->SetLocalScale(scale); }
void BaseTransition2D::WriteAngle(const glm::vec3& angle) {
  transform()->SetLocalEulerAngles(angle);
}
// The position is in world space, so during a slide the object does not follow a parent that
// moves.
void BaseTransition2D::WritePos(const glm::vec3& pos) { transform()->SetPosition(pos); }
float BaseTransition2D::MoveDistance(int) { return transitionMove; }

}  // namespace base
