#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace base {

// The one mechanism behind BaseSimpleEffects2D (sprites), BaseSimpleEffectsUI (UI elements) and
// BaseSimpleEffects (meshes): a small repeating animation (fade out, fade in, flash, pulse,
// spin, shake) played a number of times or endlessly, with a callback when it finishes by
// itself. Whatever it changed is put back when it ends or is stopped.
//
// The variants say how the pose is saved, changed and restored and which alpha they drive; the
// timing and the cycle rules live here.
class BaseSimpleEffectsCore : public engine::Component {
 public:
  // The effects every variant knows, numbered like the sprite and UI effect types; the mesh
  // variant's spin also names an axis.
  enum class Kind { fadeout, fadein, flash, pulse, spin, shake };

  // Designer fields (the variants add autoStartEffect).
  bool useScaledTime = true;
  bool autoStart = false;
  int autoStartCount = 1;
  float autoStartTime = 1.0f;

  // State.
  float originalAlpha = 1.0f;
  int count = 0;
  bool infinite = false;
  bool first = false;
  float remainingTime = 0.0f;
  float time = 0.0f;
  std::function<void()> endFunc;
  bool onEffect = false;
  bool posChange = false;
  bool alphaChange = false;
  bool angleChange = false;
  bool scaleChange = false;

  void Fields(engine::FieldVisitor& v) override;
  // Creation hook: the designer's autostart.
  void Awake() override;
  // Per-frame hook.
  void Update() override;

  // Puts back what the running effect changed; no callback.
  virtual void Stop();
  virtual void SaveOriginal() = 0;
  virtual void RestoreOriginal() = 0;

 protected:
  // Starts an effect of the given kind (stopping any running one first); spinAxis matters only
  // to the mesh variant.
  void Begin(Kind kind, int spinAxis, int effectCount, float effectTime,
             std::function<void()> endFunction);
  // StartEffect(autoStartEffect, autoStartCount, autoStartTime, none) of the variant.
  virtual void AutoStart() = 0;
  virtual void AutoStartField(engine::FieldVisitor& v) = 0;

  virtual void FindParts() = 0;
  virtual bool HasAlpha() const = 0;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
  // Pulse: scale += saved scale x 0.125 x k (k signed), and scale = saved scale x factor.
  virtual void PulseStep(float k) = 0;
  virtual void SetPulseScale(float factor) = 0;
  // Spin: one frame of the turn (elapsed: seconds into the current turn), and back to the
  // saved angle at the end of a turn.
  virtual void SpinStep(float dt, float elapsed) = 0;
  virtual void SpinEnd() = 0;
  // Shake: the saved position plus a fresh random offset.
  virtual void ShakeStep() = 0;

  Kind kind_ = Kind::fadeout;
  int spinAxis_ = 2;

 private:
  void Finish();
  // The two-half cycle of flash and pulse at the end of a half.
  void EndHalf();
};

}  // namespace base
