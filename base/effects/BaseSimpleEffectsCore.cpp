#include "base/effects/BaseSimpleEffectsCore.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"

namespace base {
namespace {
// Frame times summed in single precision leave a hair of a phase over (half a second less
// fifteen frames of 1/30 s is 2e-8, not 0): without this slack every phase at 30 frames a second
// would last a frame longer than its time.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

void BaseSimpleEffectsCore::Fields(engine::FieldVisitor& v) {
  v("useScaledTime", useScaledTime);
  v("autoStart", autoStart);
  AutoStartField(v);
  v("autoStartCount", autoStartCount);
  v("autoStartTime", autoStartTime);
}

void BaseSimpleEffectsCore::Awake() {
  if (autoStart) AutoStart();
}

void BaseSimpleEffectsCore::Begin(Kind kind, int spinAxis, int effectCount, float effectTime,
                                  std::function<void()> endFunction) {
  FindParts();
  Stop();
  SaveOriginal();
  endFunc = std::move(endFunction);
  onEffect = true;
  kind_ = kind;
  spinAxis_ = spinAxis;
  count = effectCount;
  time = effectTime;
  infinite = effectCount == 0;
  first = true;
  posChange = alphaChange = angleChange = scaleChange = false;
  switch (kind) {
    case Kind::fadeout:
      alphaChange = true;
      remainingTime = time;
      break;
    case Kind::fadein:
      alphaChange = true;
      remainingTime = time;
      if (HasAlpha()) SetAlpha(0.0f);
      break;
    case Kind::flash:
      alphaChange = true;
      remainingTime = time * 0.5f;
      break;
    case Kind::pulse:
      scaleChange = true;
      remainingTime = time * 0.5f;
      break;
    case Kind::spin:
      angleChange = true;
      remainingTime = time;
      break;
    case Kind::shake:
      posChange = true;
      remainingTime = static_cast<float>(count) * time;
      break;
  }
}

void BaseSimpleEffectsCore::Stop() {
  if (!onEffect) return;
  RestoreOriginal();
  onEffect = false;
}

void BaseSimpleEffectsCore::Finish() {
  // The callback may start the next effect, which replaces endFunc: call a copy.
  std::function<void()> call = endFunc;
  Stop();
  if (call) call();
}

void BaseSimpleEffectsCore::EndHalf() {
  if (count <= 0 && !infinite) {
    Finish();
    return;
  }
  first = !first;
  remainingTime = time * 0.5f;
}

void BaseSimpleEffectsCore::Update() {
  if (!onEffect) return;
  const float dt = useScaledTime ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
  remainingTime -= dt;
  // Expiry is tested before any rate is worked out, so a time of 0 never divides by it.
  const bool expired = remainingTime <= kTimeSlack;
  switch (kind_) {
    case Kind::fadeout:
      if (!expired) {
        SetAlpha(GetAlpha() - dt * originalAlpha / time);
      } else {
        originalAlpha = 0.0f;
        Finish();
      }
      break;
    case Kind::fadein:
      if (!expired) {
        SetAlpha(GetAlpha() + dt * originalAlpha / time);
      } else {
        originalAlpha = 1.0f;
        Finish();
      }
      break;
    case Kind::flash:
      if (!expired) {
        const float step = dt * (originalAlpha * 0.5f) / (time * 0.5f);
        SetAlpha(GetAlpha() + (first ? -step : step));
      } else {
        if (first) {
          SetAlpha(originalAlpha * 0.5f);
        } else {
          SetAlpha(originalAlpha);
          --count;
        }
        EndHalf();
      }
      break;
    case Kind::pulse:
      if (!expired) {
        const float k = dt / (time * 0.5f);
        PulseStep(first ? k : -k);
      } else {
        if (first) {
          SetPulseScale(9.0f * 0.125f);
        } else {
          SetPulseScale(1.0f);
          --count;
        }
        EndHalf();
      }
      break;
    case Kind::spin:
      if (!expired) {
        SpinStep(dt, time - remainingTime);
      } else {
        SpinEnd();
        --count;
        if (count <= 0 && !infinite)
          Finish();
        else
          remainingTime = time;
      }
      break;
    case Kind::shake:
      if (!expired || infinite)
        ShakeStep();
      else
        Finish();
      break;
  }
}

}  // namespace base
