#pragma once

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

namespace base {

class BaseAudioElement;

// One pooled effect player of the sound manager: its source, the element last started on it,
// and the half-second fade that makes room for a newer sound.
class BaseEffectAudioSource : public engine::Component {
 public:
  engine::AudioSource* audioSource = nullptr;
  const BaseAudioElement* audioElement = nullptr;
  bool fadingOut = false;
  float originalVolume = 0.0f;
  float currentFadeTime = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  void Update() override;

  void FadeOut();
  // The manager's effects volume, read while fading (1 when not set).
  void SetSoundVolumeSource(const float* soundVolume) { soundVolume_ = soundVolume; }
  float fadeTime() const { return fadeTime_; }

 private:
  float fadeTime_ = 0.5f;
  const float* soundVolume_ = nullptr;
};

}  // namespace base
