/*
 * Runs enters and leaves on two flags and one clock. A start first undoes a running transition of
 * the other direction, saves the present pose as the normal one, derives the other end of the
 * motion from it and marks which parts of the pose change. LateUpdate then advances the clock and
 * blends between the two poses through the variants' write hooks, until an end method puts the
 * normal pose back. Both directions share the clock, the poses and the change marks, so only one
 * may run at a time, and a restore must come before the next save.
 */
#include "base/effects/BaseTransitionCore.h"

#include <algorithm>

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"

namespace base {
namespace {
// Frame times summed in single precision fall a hair short of round durations (sixty frames of
// 1/30 s add up to 1.9999994): without this slack a two-second transition ends a frame late.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

// Only the designer settings are visited; the flags, clock and poses of a running transition are
// not.
void BaseTransitionCore::Fields(engine::FieldVisitor& v) {
  v("useScaledTime", useScaledTime);
  v("transitionInAutoStart", transitionInAutoStart);
  v("transitionInWait", transitionInWait);
  v("transitionInTime", transitionInTime);
  v("transitionInFade", transitionInFade);
  InTypeField(v);
  v("transitionInEasingType", transitionInEasingType);
  v("transitionOutAutoStart", transitionOutAutoStart);
  v("transitionOutWait", transitionOutWait);
  v("transitionOutTime", transitionOutTime);
  v("transitionOutDestroy", transitionOutDestroy);
  v("transitionOutFade", transitionOutFade);
  OutTypeField(v);
  v("transitionOutEasingType", transitionOutEasingType);
}

void BaseTransitionCore::Awake() {
  // A transition started before this hook ran wins over the autostart. With both autostarts set
  // only the enter begins here; EndTransitionIn goes on to the leave.
  if (onTransitionIn || onTransitionOut) return;
  if (transitionInAutoStart)
    StartTransitionIn(false, true);
  else if (transitionOutAutoStart)
    StartTransitionOut(false);
}

void BaseTransitionCore::LateUpdate() {
  if (onTransitionOut)
    UpdateTransitionOut();
  else if (onTransitionIn)
    UpdateTransitionIn();
}

void BaseTransitionCore::OnDisable() {
  // EndTransitionOut does its own restore and destroy after switching off, so this hook must not
  // do them first.
  if (endingOut_ || (!onTransitionIn && !onTransitionOut)) return;
  RestoreOriginalData();
  onTransitionIn = false;
  if (!onTransitionOut) return;
  onTransitionOut = false;
  if (transitionOutDestroy) {
    // Destroying from inside a switch-off could be part of the object's own destruction (a
    // scene being cleared); a delayed call dies with the component, so it can never outlive it.
    Invoke("TransitionOutDestroy", 0.0f, [this] { engine::Destroy(gameObject()); });
  } else {
    // The leave counts as finished. Switching off the object itself matters when a parent was
    // switched off: otherwise it would show again with the parent. The flags are already clear, so
    // a nested disable returns at once.
    gameObject()->SetActive(false);
  }
}

float BaseTransitionCore::DeltaTime() const {
  return useScaledTime ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
}

void BaseTransitionCore::StartTransitionIn(bool skipWait, bool forceTransition) {
  FindParts();
  // The normal pose must be back before BeginPose saves, or a half-left pose would become the
  // normal one.
  if (onTransitionOut) {
    RestoreOriginalData();
    onTransitionOut = false;
  }
  const bool wasActive = gameObject()->activeInHierarchy();
  gameObject()->SetActive(true);
  // An object that was already showing stays as it is unless the enter is forced; a running enter
  // is never restarted.
  if (onTransitionIn || (wasActive && !forceTransition)) return;

  onTransitionIn = true;
  onTransitionOut = false;
  // Starting the clock at the end of the wait is what skips the wait.
  BeginPose(skipWait ? transitionInWait : 0.0f);

  // The fade motion moves nothing, so it has to fade even when the separate fade setting is off.
  if (transitionInFade || EnterMotion() == TransitionMotion::fade) {
    otherData.alpha = 0.0f;
    WriteAlpha(0.0f);
    alphaChange = true;
  }
  ApplyMotion(EnterMotion(), true);

  // Writing progress 0 now holds the start pose through the wait. With no duration and no wait
  // left, the enter ends within this call.
  if (transitionInTime != 0.0f || (transitionInWait != 0.0f && !skipWait))
    UpdateValues(transitionInEasingType, otherData, originalData, 0.0f);
  else
    EndTransitionIn();
}

void BaseTransitionCore::UpdateTransitionIn() {
  time += DeltaTime();
  // With wait 0.5 and time 0.5, a clock of 0.75 gives progress 0.5. A zero duration always ends in
  // the first branch, so the division below never sees it; the clamp covers a clock that passes
  // the wait only thanks to the slack.
  if (time + kTimeSlack >= transitionInWait + transitionInTime)
    EndTransitionIn();
  else if (time + kTimeSlack >= transitionInWait)
    UpdateValues(transitionInEasingType, otherData, originalData,
                 std::max(0.0f, time - transitionInWait) / transitionInTime);
}

void BaseTransitionCore::EndTransitionIn() {
  RestoreOriginalData();
  onTransitionIn = false;
  // The leave's own wait is then the time the object stays fully shown.
  if (transitionOutAutoStart) StartTransitionOut(false);
}

void BaseTransitionCore::StartTransitionOut(bool skipWait) {
  FindParts();
  if (onTransitionIn) {
    RestoreOriginalData();
    onTransitionIn = false;
  }
  // Nothing can be seen moving here, so the leave is completed at once: own switch off, normal
  // pose back if a leave was running, then the optional destroy.
  if (!gameObject()->activeInHierarchy()) {
    gameObject()->SetActive(false);
    if (onTransitionOut) RestoreOriginalData();
    if (transitionOutDestroy) engine::Destroy(gameObject());
    onTransitionOut = false;
    return;
  }
  if (onTransitionOut) return;

  onTransitionOut = true;
  BeginPose(skipWait ? transitionOutWait : 0.0f);

  if (transitionOutFade || LeaveMotion() == TransitionMotion::fade) {
    // The alpha is left as it is: the leave fades from what shows now.
    otherData.alpha = 0.0f;
    alphaChange = true;
  }
  ApplyMotion(LeaveMotion(), false);

  if (transitionOutTime != 0.0f || (transitionOutWait != 0.0f && !skipWait))
    UpdateValues(transitionOutEasingType, originalData, otherData, 0.0f);
  else
    EndTransitionOut();
}

float BaseTransitionCore::LeaveNow() {
  if (!gameObject()->activeInHierarchy()) return 0.0f;
  if (onTransitionIn && time + kTimeSlack < transitionInWait) {
    // Nothing of it shows yet; a leave would first put it in its normal pose.
    gameObject()->SetActive(false);
    if (transitionOutDestroy) engine::Destroy(gameObject());
    return 0.0f;
  }
  if (!onTransitionOut) StartTransitionOut(true);
  // A leave without duration has already ended inside StartTransitionOut.
  if (!onTransitionOut) return 0.0f;
  // With wait 1 and time 0.5, a clock at 0.3 jumps to 1 and 0.5 s remain; a clock at 1.2 stays and
  // 0.3 s remain.
  time = std::max(time, transitionOutWait);
  return std::max(0.0f, transitionOutWait + transitionOutTime - time);
}

void BaseTransitionCore::UpdateTransitionOut() {
  time += DeltaTime();
  if (time + kTimeSlack >= transitionOutWait + transitionOutTime)
    EndTransitionOut();
  else if (time + kTimeSlack >= transitionOutWait)
    UpdateValues(transitionOutEasingType, originalData, otherData,
                 std::max(0.0f, time - transitionOutWait) / transitionOutTime);
}

void BaseTransitionCore::EndTransitionOut() {
  // The object is hidden before its pose is restored, so the normal pose does not flash up after
  // the leave.
  endingOut_ = true;
  gameObject()->SetActive(false);
  endingOut_ = false;
  // Back in the normal pose, alpha included, ready for the next appearance.
  RestoreOriginalData();
  onTransitionOut = false;
  if (transitionOutDestroy) engine::Destroy(gameObject());
}

void BaseTransitionCore::UpdateValues(EasingType ease, const ObjectData& from, const ObjectData& to,
                                      float t) {
  // Fades always use the same soft curve, whatever the motion's curve: an overshooting curve
  // would push the alpha out of 0..1.
  if (alphaChange)
    WriteAlpha(BaseEasing::Ease(EasingType::EaseInOutCubic, from.alpha, to.alpha, t));
  // Parts of the pose that are not marked are never written, so other code may drive them during
  // the transition.
  if (scaleChange) WriteScale(BaseEasing::Ease(ease, from.scale, to.scale, t));
  if (angleChange) WriteAngle(BaseEasing::Ease(ease, from.angle, to.angle, t));
  if (posChange) WritePos(BaseEasing::Ease(ease, from.pos, to.pos, t));
}

void BaseTransitionCore::SaveOriginalData() { ReadPose(originalData); }

void BaseTransitionCore::InitOtherData() { otherData = originalData; }

// Writes only the marked parts. The marks stay set after a transition ends, until the next
// BeginPose clears them.
void BaseTransitionCore::RestoreOriginalData() {
  if (angleChange) WriteAngle(originalData.angle);
  if (posChange) WritePos(originalData.pos);
  if (scaleChange) WriteScale(originalData.scale);
  if (alphaChange) WriteAlpha(originalData.alpha);
}

// The pose is saved before BeginTransition, which may change what is saved. The marks are cleared
// here for the caller to set afterwards.
void BaseTransitionCore::BeginPose(float startTime) {
  SaveOriginalData();
  InitOtherData();
  BeginTransition();
  time = startTime;
  posChange = alphaChange = angleChange = scaleChange = false;
}

void BaseTransitionCore::ApplyMotion(TransitionMotion motion, bool enter) {
  // Leave values; an enter starts where the same-named leave would end, mirrored, so a slide
  // named after a direction moves that way both in and out, and a plain half-turn always
  // decreases the angle.
  int axis = -1;
  float leaveSign = 0.0f;
  enum { kSlide, kScale, kScaleAll, kTurn, kNone } kind = kNone;
  switch (motion) {
    case TransitionMotion::left:
      kind = kSlide, axis = 0, leaveSign = -1.0f;
      break;
    case TransitionMotion::right:
      kind = kSlide, axis = 0, leaveSign = 1.0f;
      break;
    case TransitionMotion::down:
      kind = kSlide, axis = 1, leaveSign = -1.0f;
      break;
    case TransitionMotion::up:
      kind = kSlide, axis = 1, leaveSign = 1.0f;
      break;
    case TransitionMotion::front:
      kind = kSlide, axis = 2, leaveSign = -1.0f;
      break;
    case TransitionMotion::back:
      kind = kSlide, axis = 2, leaveSign = 1.0f;
      break;
    case TransitionMotion::grow:
      kind = kScaleAll;
      break;
    case TransitionMotion::growX:
      kind = kScale, axis = 0;
      break;
    case TransitionMotion::growY:
      kind = kScale, axis = 1;
      break;
    case TransitionMotion::growZ:
      kind = kScale, axis = 2;
      break;
    case TransitionMotion::rotateX:
      kind = kTurn, axis = 0, leaveSign = -1.0f;
      break;
    case TransitionMotion::rotateX_CC:
      kind = kTurn, axis = 0, leaveSign = 1.0f;
      break;
    case TransitionMotion::rotateY:
      kind = kTurn, axis = 1, leaveSign = -1.0f;
      break;
    case TransitionMotion::rotateY_CC:
      kind = kTurn, axis = 1, leaveSign = 1.0f;
      break;
    case TransitionMotion::rotateZ:
      kind = kTurn, axis = 2, leaveSign = -1.0f;
      break;
    case TransitionMotion::rotateZ_CC:
      kind = kTurn, axis = 2, leaveSign = 1.0f;
      break;
    case TransitionMotion::fade:
      break;
  }
  // For left with distance 10 and normal x = 3, a leave ends at -7 and an enter starts at 13, both
  // moving left. Scaling ignores the sign: it goes to or from 0.
  const float sign = enter ? -leaveSign : leaveSign;
  // The axis is still -1 for fade and grow, whose branches do not index with it.
  switch (kind) {
    case kSlide:
      otherData.pos[axis] += sign * MoveDistance(axis);
      posChange = true;
      break;
    case kScaleAll:
      otherData.scale = glm::vec3(0.0f);
      scaleChange = true;
      break;
    case kScale:
      otherData.scale[axis] = 0.0f;
      scaleChange = true;
      break;
    case kTurn:
      otherData.angle[axis] += sign * 180.0f;
      angleChange = true;
      break;
    case kNone:
      break;
  }
}

}  // namespace base
