#pragma once

#include <glm/glm.hpp>

#include "base/effects/BaseEasing.h"
#include "base/effects/TransitionMotion.h"
#include "base/effects/TransitionObjectData.h"
#include "engine/core/Component.h"

namespace base {

// The one enter/leave mechanism behind BaseTransition2D (sprites), BaseTransitionUI (UI
// rectangles) and BaseTransition (meshes). An enter brings the object from a start pose to its
// normal pose; a leave takes it from its normal pose to an end pose and switches it off (or
// destroys it). Both have a wait, a duration, an easing curve, an optional fade and a motion.
//
// The variants only say how a pose is read and written (which alpha, which position) and how
// their designer numbering maps onto TransitionMotion; everything else lives here.
class BaseTransitionCore : public engine::Component {
 public:
  using ObjectData = TransitionObjectData;
  using EasingType = BaseEasing::EasingType;

  // Designer fields.
  bool useScaledTime = true;
  bool transitionInAutoStart = false;
  float transitionInWait = 0.0f;
  float transitionInTime = 0.5f;
  bool transitionInFade = true;
  EasingType transitionInEasingType = EasingType::Smooth;
  bool transitionOutAutoStart = false;
  float transitionOutWait = 0.0f;
  float transitionOutTime = 0.5f;
  bool transitionOutDestroy = false;
  bool transitionOutFade = true;
  EasingType transitionOutEasingType = EasingType::Smooth;

  // State.
  bool onTransitionIn = false;
  bool onTransitionOut = false;
  ObjectData originalData;  // the normal pose, saved when a transition starts
  ObjectData otherData;     // the start pose of an enter, the end pose of a leave
  bool posChange = false;
  bool alphaChange = false;
  bool angleChange = false;
  bool scaleChange = false;
  float time = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  // Creation hook: the designer's autostart.
  void Awake() override;
  // Transitions advance in the late part of the frame, after gameplay and routines moved
  // things, so a transition started anywhere in the frame shows its pose in the same frame.
  void LateUpdate() override;
  // Disable hook: whoever switches the object off while it moves gets it back in its normal pose.
  void OnDisable() override;

  virtual void StartTransitionIn(bool skipWait, bool forceTransition);
  virtual void UpdateTransitionIn();
  virtual void EndTransitionIn();
  virtual void StartTransitionOut(bool skipWait);
  // Leaves at once: a leave still in its wait starts moving now, or one starts without its
  // wait; an object whose enter has not begun to show is switched off. Returns the seconds the
  // leave has left.
  float LeaveNow();
  virtual void UpdateTransitionOut();
  virtual void EndTransitionOut();
  virtual void UpdateValues(EasingType ease, const ObjectData& from, const ObjectData& to, float t);
  virtual void SaveOriginalData();
  virtual void InitOtherData();
  virtual void RestoreOriginalData();

 protected:
  // Finds the renderer or UI parts once.
  virtual void FindParts() = 0;
  virtual TransitionMotion EnterMotion() const = 0;
  virtual TransitionMotion LeaveMotion() const = 0;
  // The typed transitionInType / transitionOutType fields, in their place in the field list.
  virtual void InTypeField(engine::FieldVisitor& v) = 0;
  virtual void OutTypeField(engine::FieldVisitor& v) = 0;

  virtual void ReadPose(ObjectData& pose) = 0;
  virtual void WriteAlpha(float alpha) = 0;
  virtual void WriteScale(const glm::vec3& scale) = 0;
  virtual void WriteAngle(const glm::vec3& angle) = 0;
  virtual void WritePos(const glm::vec3& pos) = 0;
  // The slide distance along an axis (0 x, 1 y, 2 z).
  virtual float MoveDistance(int axis) = 0;
  // Called once the pose is saved at every start (the UI element stops taking clicks).
  virtual void BeginTransition() {}

  // The custom starters of the variants: take or add the component T on object and start it
  // with the given settings. A running enter is left alone by the enter starter; the leave
  // starter leaves alone a running enter (keepEnter) or a running leave.
  template <class T, class Type>
  static T* StartInCustom(engine::GameObject* object, Type type, float wait, float time) {
    T* t = TakeOrAdd<T>(object);
    if (!t || t->onTransitionIn) return t;
    t->transitionInType = type;
    t->transitionInWait = wait;
    t->transitionInTime = time;
    t->StartTransitionIn(false, true);
    return t;
  }
  template <class T, class Type>
  static T* StartOutCustom(engine::GameObject* object, Type type, float wait, float time,
                           bool destroy, bool keepEnter) {
    T* t = TakeOrAdd<T>(object);
    if (!t || (keepEnter ? t->onTransitionIn : t->onTransitionOut)) return t;
    t->transitionOutType = type;
    t->transitionOutWait = wait;
    t->transitionOutTime = time;
    t->transitionOutDestroy = destroy;
    t->StartTransitionOut(false);
    return t;
  }
  template <class T>
  static T* TakeOrAdd(engine::GameObject* object) {
    if (!object) return nullptr;
    T* t = object->GetComponent<T>();
    return t ? t : object->AddComponent<T>();
  }

 private:
  float DeltaTime() const;
  void ApplyMotion(TransitionMotion motion, bool enter);
  void BeginPose(float startTime);

  // Set while EndTransitionOut switches the object off itself, so the disable hook keeps out.
  bool endingOut_ = false;
};

}  // namespace base
