#pragma once

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "base/audio/BaseAudioElement.h"
#include "base/audio/BaseEffectAudioSource.h"
#include "base/core/BasePersistentSingleton.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace base {

// Music on one source and effects on a pool of players that only grows, with the effect
// limits (five at once, two per group, priorities choosing which running effect fades out to
// make room, a least interval between two starts of one sound), music cross-fades and a
// master volume ramp that is the game's sound setting. Everything runs on unscaled time, so
// fades carry on while the game is paused.
//
// "Playing" is what a player's source reports; "active" is playing and not fading out. Players
// that fade still sound, so the pool can hold more than five sounding players.
template <class T>
class BaseSoundManager : public BasePersistentSingleton<T> {
 public:
  int maxConcurrentEffects = 5;
  int maxGroupEffects = 2;
  bool masterEnabled = true;
  float masterVolume = 1.0f;
  float realMasterVolume = 0.0f;
  float soundVolume = 1.0f;
  float musicVolume = 1.0f;
  engine::AudioSource* musicAudioSource = nullptr;
  BaseAudioElement* musicAudioElement = nullptr;
  std::vector<BaseEffectAudioSource*> effectsAudioSources;

  void Awake() override;
  void OnDestroy() override { BasePersistentSingleton<T>::OnDestroy(); }
  void Update() override;

  virtual void EnableMaster(bool enable, bool immediate);
  virtual bool IsMasterEnabled() { return masterEnabled; }
  virtual void SetMusicVolume(float volume);
  virtual float GetMusicVolume() { return musicVolume; }
  virtual void SetSoundVolume(float volume);
  virtual float GetSoundVolume() { return soundVolume; }
  virtual void PlayMusic(BaseAudioElement* audioElement, bool immediate);
  virtual engine::Routine FadeOutMusic();
  virtual engine::Routine ChangeMusic(BaseAudioElement* newMusic);
  virtual engine::Routine FadeInMusic(BaseAudioElement* newMusic);
  virtual void StopMusic(bool immediate);
  virtual void PlaySound(BaseAudioElement* audioElement);
  virtual void StopSound(BaseAudioElement* audioElement);
  virtual void StopAllSounds();
  virtual bool IsPlayingSound(BaseAudioElement* audioElement);

  // Every pooled player, the one that has played longest first; equal positions keep pool order.
  std::vector<BaseEffectAudioSource*> GetOrderedAudioSources();
  // The same, for the players whose element is in that group.
  std::vector<BaseEffectAudioSource*> GetGroupAudioSources(int group);

 private:
  static float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
  static bool IsActive(const BaseEffectAudioSource* p) {
    return p->audioSource->isPlaying() && !p->fadingOut;
  }
  static int PriorityOf(const BaseEffectAudioSource* p) {
    return p->audioElement ? p->audioElement->priority : 0;
  }
  // The ordering above into a list that is kept between calls, so playing a sound allocates
  // nothing once the pool has settled.
  void OrderInto(std::vector<BaseEffectAudioSource*>& out, const int* group) const;
  BaseEffectAudioSource* AddEffectPlayer();

  std::vector<BaseEffectAudioSource*> scratch_;
};

template <class T>
void BaseSoundManager<T>::Awake() {
  BasePersistentSingleton<T>::Awake();
  if (BasePersistentSingleton<T>::Existing() != static_cast<T*>(this))
    return;  // a second copy, going
  musicAudioSource = this->template GetComponent<engine::AudioSource>();
  if (!musicAudioSource)
    musicAudioSource = this->gameObject()->template AddComponent<engine::AudioSource>();
  effectsAudioSources.clear();
}

template <class T>
void BaseSoundManager<T>::Update() {
  // The ramp stops at its target: with a master volume below 1 it would otherwise overshoot
  // and wobble around it one frame step up, one down.
  const float target = masterEnabled ? masterVolume : 0.0f;
  const float dt = engine::Time::unscaledDeltaTime();
  if (masterEnabled && realMasterVolume < masterVolume)
    realMasterVolume = std::min(realMasterVolume + dt, masterVolume);
  else if (realMasterVolume > target)
    realMasterVolume = std::max(realMasterVolume - dt, target);
  realMasterVolume = Clamp01(realMasterVolume);
  engine::AudioListener::volume = realMasterVolume;
}

template <class T>
void BaseSoundManager<T>::EnableMaster(bool enable, bool immediate) {
  masterEnabled = enable;
  if (!immediate) return;
  realMasterVolume = enable ? masterVolume : 0.0f;
  engine::AudioListener::volume = Clamp01(realMasterVolume);
}

template <class T>
void BaseSoundManager<T>::SetMusicVolume(float volume) {
  musicVolume = Clamp01(volume);
  musicAudioSource->volume = musicAudioElement ? musicAudioElement->volume * musicVolume : 0.0f;
}

template <class T>
void BaseSoundManager<T>::SetSoundVolume(float volume) {
  soundVolume = Clamp01(volume);
  for (BaseEffectAudioSource* p : effectsAudioSources)
    p->audioSource->volume = p->audioElement ? p->audioElement->volume * soundVolume : 0.0f;
}

template <class T>
void BaseSoundManager<T>::PlayMusic(BaseAudioElement* audioElement, bool immediate) {
  if (!audioElement || !audioElement->audioClip) return;
  if (musicAudioSource->clip.get() == audioElement->audioClip.get() &&
      musicAudioSource->isPlaying())
    return;
  this->StopAllRoutines();
  musicAudioElement = audioElement;
  if (!immediate) {
    if (musicAudioSource->isPlaying())
      this->StartRoutine(ChangeMusic(audioElement));
    else
      this->StartRoutine(FadeInMusic(audioElement));
    return;
  }
  musicAudioSource->clip = audioElement->audioClip;
  musicAudioSource->loop = audioElement->loop;
  musicAudioSource->volume = musicVolume * audioElement->volume;
  musicAudioSource->Play();
}

template <class T>
engine::Routine BaseSoundManager<T>::FadeOutMusic() {
  float f = 1.0f;
  while (musicAudioSource->isPlaying() && f > 0.0f) {
    f -= engine::Time::unscaledDeltaTime() * 5.0f;
    const float e = musicAudioElement ? musicAudioElement->volume : 0.0f;
    musicAudioSource->volume = std::clamp(e * f * musicVolume, 0.0f, 1.0f);
    co_await engine::NextFrame();
  }
  musicAudioSource->volume = 0.0f;
  musicAudioSource->Stop();
  musicAudioElement = nullptr;
}

template <class T>
engine::Routine BaseSoundManager<T>::ChangeMusic(BaseAudioElement* newMusic) {
  co_await FadeOutMusic();
  co_await FadeInMusic(newMusic);
}

template <class T>
engine::Routine BaseSoundManager<T>::FadeInMusic(BaseAudioElement* newMusic) {
  musicAudioElement = newMusic;
  musicAudioSource->clip = newMusic->audioClip;
  musicAudioSource->loop = newMusic->loop;
  musicAudioSource->Play();
  musicAudioSource->volume = 0.0f;
  float f = 0.0f;
  while (musicAudioSource->isPlaying() && f < 1.0f) {
    f += engine::Time::unscaledDeltaTime() * 5.0f;
    const float e = musicAudioElement ? musicAudioElement->volume : 0.0f;
    musicAudioSource->volume = std::clamp(e * f * musicVolume, 0.0f, 1.0f);
    co_await engine::NextFrame();
  }
  musicAudioSource->volume = musicVolume * newMusic->volume;
}

template <class T>
void BaseSoundManager<T>::StopMusic(bool immediate) {
  this->StopAllRoutines();
  if (!immediate) {
    this->StartRoutine(FadeOutMusic());
    return;
  }
  musicAudioSource->Stop();
  musicAudioElement = nullptr;
}

template <class T>
void BaseSoundManager<T>::PlaySound(BaseAudioElement* audioElement) {
  if (!audioElement || !audioElement->audioClip || !(audioElement->volume > 0.0f) ||
      !audioElement->CanPlay())
    return;

  int n = 0, m = 0;
  int minAll = INT_MAX, minGroup = INT_MAX;
  for (const BaseEffectAudioSource* p : effectsAudioSources) {
    if (!IsActive(p)) continue;
    ++n;
    minAll = std::min(minAll, PriorityOf(p));
    if (p->audioElement && p->audioElement->group == audioElement->group) {
      ++m;
      minGroup = std::min(minGroup, PriorityOf(p));
    }
  }

  // A full group makes room inside itself; only otherwise may the overall limit evict.
  if (m >= maxGroupEffects && audioElement->priority >= minGroup) {
    OrderInto(scratch_, &audioElement->group);
    for (BaseEffectAudioSource* p : scratch_) {
      if (IsActive(p) && PriorityOf(p) == minGroup) {
        p->FadeOut();
        --n;
        break;
      }
    }
  } else if (n >= maxConcurrentEffects && audioElement->priority >= minAll) {
    OrderInto(scratch_, nullptr);
    for (BaseEffectAudioSource* p : scratch_) {
      if (IsActive(p) && PriorityOf(p) == minAll) {
        p->FadeOut();
        --n;
        break;
      }
    }
  }
  if (n >= maxConcurrentEffects) return;

  BaseEffectAudioSource* player = nullptr;
  for (BaseEffectAudioSource* p : effectsAudioSources) {
    if (!p->audioSource->isPlaying()) {
      player = p;
      break;
    }
  }
  if (!player) player = AddEffectPlayer();
  player->audioSource->Stop();
  player->audioElement = audioElement;
  // A player stopped in the middle of a fade (StopSound, StopAllSounds) is idle but still
  // flagged; the fresh sound must not inherit the fade and die within half a second.
  player->fadingOut = false;
  player->audioSource->volume = soundVolume * audioElement->volume;
  player->audioSource->loop = audioElement->loop;
  player->audioSource->clip = audioElement->audioClip;
  player->audioSource->Play();
  audioElement->SaveTime();
}

template <class T>
void BaseSoundManager<T>::StopSound(BaseAudioElement* audioElement) {
  if (!audioElement || !audioElement->audioClip) return;
  for (BaseEffectAudioSource* p : effectsAudioSources)
    if (p->audioSource->clip.get() == audioElement->audioClip.get() && p->audioSource->isPlaying())
      p->audioSource->Stop();
}

template <class T>
void BaseSoundManager<T>::StopAllSounds() {
  for (BaseEffectAudioSource* p : effectsAudioSources)
    if (p->audioSource->isPlaying()) p->audioSource->Stop();
}

template <class T>
bool BaseSoundManager<T>::IsPlayingSound(BaseAudioElement* audioElement) {
  if (!audioElement || !audioElement->audioClip) return false;
  for (const BaseEffectAudioSource* p : effectsAudioSources)
    if (p->audioSource->clip.get() == audioElement->audioClip.get() && p->audioSource->isPlaying())
      return true;
  return false;
}

template <class T>
std::vector<BaseEffectAudioSource*> BaseSoundManager<T>::GetOrderedAudioSources() {
  std::vector<BaseEffectAudioSource*> out;
  OrderInto(out, nullptr);
  return out;
}

template <class T>
std::vector<BaseEffectAudioSource*> BaseSoundManager<T>::GetGroupAudioSources(int group) {
  std::vector<BaseEffectAudioSource*> out;
  OrderInto(out, &group);
  return out;
}

template <class T>
void BaseSoundManager<T>::OrderInto(std::vector<BaseEffectAudioSource*>& out,
                                    const int* group) const {
  out.clear();
  for (BaseEffectAudioSource* p : effectsAudioSources)
    if (!group || (p->audioElement && p->audioElement->group == *group)) out.push_back(p);
  // Insertion sort: stable, and unlike std::stable_sort it never asks for a buffer.
  for (size_t i = 1; i < out.size(); ++i) {
    BaseEffectAudioSource* p = out[i];
    const int position = p->audioSource->timeSamples();
    size_t j = i;
    for (; j > 0 && out[j - 1]->audioSource->timeSamples() < position; --j) out[j] = out[j - 1];
    out[j] = p;
  }
}

template <class T>
BaseEffectAudioSource* BaseSoundManager<T>::AddEffectPlayer() {
  engine::GameObject* holder =
      this->gameObject()->scene()->CreateGameObject("EffectAudioSource", this->gameObject());
  auto* player = holder->template AddComponent<BaseEffectAudioSource>();
  player->audioSource = holder->template AddComponent<engine::AudioSource>();
  player->SetSoundVolumeSource(&soundVolume);
  effectsAudioSources.push_back(player);
  scratch_.reserve(effectsAudioSources.size());
  return player;
}

}  // namespace base
