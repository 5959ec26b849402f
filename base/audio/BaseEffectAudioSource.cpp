/*
 * Fades a pooled effect player to silence over unscaled time, then stops its source so that the
 * sound manager can reuse it.
 */
#include "base/audio/BaseEffectAudioSource.h"

#include <algorithm>

#include "base/audio/BaseAudioElement.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"

namespace base {

void BaseEffectAudioSource::Fields(engine::FieldVisitor& v) { v("audioSource", audioSource); }

void BaseEffectAudioSource::FadeOut() {
  fadingOut = true;
  currentFadeTime = 0.0f;
  originalVolume = audioElement ? audioElement->volume : 0.0f;
}

void BaseEffectAudioSource::Update() {
  if (!fadingOut || !audioSource) return;
  currentFadeTime += engine::Time::unscaledDeltaTime();
  const float t = std::clamp(currentFadeTime / fadeTime_, 0.0f, 1.0f);
  // Read anew every frame, so a volume change in mid-fade takes effect.
  const float soundVolume = soundVolume_ ? *soundVolume_ : 1.0f;
  // Halfway through, an element at 0.8 under a sound volume of 0.5 plays at 0.2.
  audioSource->volume = soundVolume * originalVolume * (1.0f - t);
  if (!audioSource->isPlaying() || audioSource->volume <= 0.0f) {
    fadingOut = false;
    audioSource->Stop();
  }
}

}  // namespace base
