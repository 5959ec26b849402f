/*
 * Forwards playback calls to a mixer voice that is taken the first time one is needed and kept
 * until the source is destroyed. Until then mixer_ is null, so stopping and pausing do nothing and
 * the queries answer false or 0.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

AudioSource::~AudioSource() {
  if (mixer_) mixer_->ReleaseVoice(voice_);
}

void AudioSource::Fields(FieldVisitor& v) {
  v("clip", clip);
  v("volume", volume);
  v("loop", loop);
  v("playOnAwake", playOnAwake);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

bool AudioSource::Bind() {
  if (mixer_) return true;
  AudioMixer* mixer = AudioMixer::Current();
  if (!mixer) return false;
  const int voice = mixer->AcquireVoice(this);
  if (voice < 0) return false;
  mixer_ = mixer;
  voice_ = voice;
  return true;
}

void AudioSource::Play() {
  if (!clip || !Bind()) return;
  // Only a paused voice still holding the same clip resumes; if clip was changed during the pause,
  // the new one starts from the beginning.
  if (mixer_->IsPaused(voice_) && mixer_->VoiceClip(voice_) == clip.get()) {
    mixer_->Resume(voice_);
    return;
  }
  mixer_->Start(voice_, clip.get());
}

void AudioSource::Stop() {
  if (mixer_) mixer_->Stop(voice_);
}

void AudioSource::Pause() {
  if (mixer_) mixer_->Pause(voice_);
}

void AudioSource::UnPause() {
  if (mixer_) mixer_->Resume(voice_);
}

bool AudioSource::isPlaying() const { return mixer_ && mixer_->IsPlaying(voice_); }

float AudioSource::time() const {
  if (!mixer_) return 0.0f;
  return static_cast<float>(static_cast<double>(mixer_->Position(voice_)) / AudioClip::kFrequency);
}

void AudioSource::SetTime(float seconds) {
  // lround has no defined result for NaN or infinity, so such times are dropped.
  if (!std::isfinite(seconds)) return;
  SetTimeSamples(
      static_cast<int>(std::lround(static_cast<double>(seconds) * AudioClip::kFrequency)));
}

int AudioSource::timeSamples() const {
  return mixer_ ? static_cast<int>(mixer_->Position(voice_)) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
  // Binding here lets a position be set before the first Play.
  if (clip && Bind()) mixer_->Seek(voice_, samples);
}

}  // namespace engine
