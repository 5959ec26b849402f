/*
 * Mixes the voices of audio sources into one stereo float stream, split between two threads. The
 * main thread edits voices_ and once a frame publishes them to shared_ under the mutex; the audio
 * thread's Mix adopts that copy into render_, adds up the sounds and writes positions back through
 * reports_. An epoch per voice, raised whenever the main thread decides the position, tells either
 * side whether what it holds is still current. While no device pulls samples, the main thread
 * moves the positions itself, so sounds still end on time.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SongStream.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
AudioMixer* current = nullptr;

// NaN and infinities become silence, so a broken volume never reaches the mix.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

AudioMixer::AudioMixer(Engine& engine)
    : engine_(engine), previous_(current), players_(std::make_unique<SongPlayer[]>(kSongPlayers)) {
  current = this;
  for (int i = 0; i < kSongPlayers; ++i) freePlayers_[static_cast<size_t>(i)] = &players_[i];
  freePlayerCount_ = kSongPlayers;
  voices_.resize(kMaxVoices);
  free_.reserve(kMaxVoices);
  // Pushed from high to low so that voice 0 is handed out first, which keeps high_ and the loops
  // bounded by it small.
  for (int i = kMaxVoices - 1; i >= 0; --i) free_.push_back(i);
  // A new mixer is a new sound world: whatever an earlier one left on the listener is gone.
  AudioListener::volume = 1.0f;
  engine.AddSystem(this);
}

AudioMixer::~AudioMixer() {
  // Sources may outlive the mixer, so each owner is detached rather than left pointing at a dead
  // one.
  for (Voice& v : voices_) {
    if (!v.owner) continue;
    v.owner->mixer_ = nullptr;
    v.owner->voice_ = -1;
  }
  // Mixers nest: the one that was current before this one takes over again.
  if (current == this) current = previous_;
  if (Engine::HasCurrent() && &Engine::Current() == &engine_) engine_.RemoveSystem(this);
}

AudioMixer* AudioMixer::Current() { return current; }

// Leaves values up to the knee alone and bends the rest with tanh into the room between the knee
// and 1. The curve meets the straight part with the same slope, so there is no audible corner.
// Were the knee 0.8, an input of 1.0 would give 0.8 + 0.2 * tanh(1), about 0.95.
float AudioMixer::SoftClip(float x) {
  const float a = std::fabs(x);
  if (a <= kSoftClipKnee) return x;
  const float room = 1.0f - kSoftClipKnee;
  return std::copysign(kSoftClipKnee + room * std::tanh((a - kSoftClipKnee) / room), x);
}

// ---- Voices (main thread) ----

int AudioMixer::AcquireVoice(AudioSource* owner) {
  if (free_.empty()) {
    static bool told = false;
    if (!told)
      Log::Error("audio: all " + std::to_string(kMaxVoices) +
                 " voices are taken; further sources stay silent");
    told = true;
    return -1;
  }
  const int id = free_.back();
  free_.pop_back();
  Voice& v = voices_[static_cast<size_t>(id)];
  // The epoch outlives the reset, so a report about the slot's former owner can't match the new
  // one.
  const uint32_t epoch = v.epoch + 1;
  v = Voice{};
  v.owner = owner;
  v.epoch = epoch;
  ++usedCount_;
  high_ = std::max(high_, id + 1);
  return id;
}

// high_ stays as it is, so the next Exchange still publishes the emptied slot and the audio thread
// fades out whatever it was playing.
void AudioMixer::ReleaseVoice(int id) {
  Voice& v = voices_[static_cast<size_t>(id)];
  const uint32_t epoch = v.epoch + 1;
  v = Voice{};
  v.epoch = epoch;
  free_.push_back(id);
  --usedCount_;
}

void AudioMixer::Start(int id, const AudioClip* clip) {
  Voice& v = voices_[static_cast<size_t>(id)];
  v.clip = clip;
  v.playing = clip != nullptr && clip->samples() > 0;
  v.paused = false;
  // Keeps AdvanceSimulated from moving the voice before Exchange has published its start, so the
  // first frame's time is not skipped.
  v.fresh = v.playing;
  v.position = 0;
  // Raised even when the same clip is already playing; that is what makes the audio thread begin
  // it again.
  ++v.epoch;
}

void AudioMixer::Stop(int id) {
  Voice& v = voices_[static_cast<size_t>(id)];
  v.playing = false;
  v.paused = false;
  v.fresh = false;
  v.position = 0;
  ++v.epoch;
}

void AudioMixer::Pause(int id) {
  Voice& v = voices_[static_cast<size_t>(id)];
  if (v.playing) v.paused = true;
}

void AudioMixer::Resume(int id) {
  Voice& v = voices_[static_cast<size_t>(id)];
  if (v.playing) v.paused = false;
}

void AudioMixer::Seek(int id, int64_t frames) {
  Voice& v = voices_[static_cast<size_t>(id)];
  // The owner's clip comes first because v.clip only catches up with it in TakeSourceFields.
  const AudioClip* clip = v.owner ? v.owner->clip.get() : v.clip;
  const int64_t length = clip ? clip->samples() : 0;
  // In a clip of 100 frames, 500 lands on 99 and -5 on 0. Start sets the position back to 0, so a
  // seek has to follow it to hold.
  v.position = length > 0 ? std::clamp<int64_t>(frames, 0, length - 1) : 0;
  ++v.epoch;
}

bool AudioMixer::IsPlaying(int id) const {
  const Voice& v = voices_[static_cast<size_t>(id)];
  return v.playing && !v.paused;
}

bool AudioMixer::IsPaused(int id) const { return voices_[static_cast<size_t>(id)].paused; }

int64_t AudioMixer::Position(int id) const { return voices_[static_cast<size_t>(id)].position; }

// ---- Once per frame (main thread) ----

void AudioMixer::LateUpdate() {
  TakeSourceFields();
  // The audio thread just raises the flag; the logging is left to this thread and done once.
  if (!toldPlayersShort_ && playersShort_.load(std::memory_order_relaxed)) {
    toldPlayersShort_ = true;
    Log::Error("audio: more than " + std::to_string(kSongPlayers) +
               " songs sound at once; the others stay silent");
  }
  const uint64_t pulled = pulledFrames_.load(std::memory_order_acquire);
  const float dt = Time::unscaledDeltaTime();
  // Any change in the count means a device is pulling. It is given up after more than
  // kDeviceStallSeconds without one, so a short gap between pulls does not switch to simulated
  // time.
  if (pulled != lastPulled_) {
    lastPulled_ = pulled;
    sincePull_ = 0.0f;
    devicePulling_ = true;
  } else if (devicePulling_) {
    sincePull_ += dt;
    if (sincePull_ > kDeviceStallSeconds) devicePulling_ = false;
  }
  if (!devicePulling_) AdvanceSimulated(dt);
  // Reports are collected only while a device pulls; otherwise the positions just simulated are
  // the ones to publish.
  Exchange(devicePulling_);
}

void AudioMixer::TakeSourceFields() {
  for (int id = 0; id < high_; ++id) {
    Voice& v = voices_[static_cast<size_t>(id)];
    if (!v.owner) continue;
    const AudioSource& s = *v.owner;
    if (s.clip.get() != v.clip) {
      // A source given another clip stops, as players do.
      if (v.playing) Stop(id);
      v.clip = s.clip.get();
    }
    v.volume = Clamp01(s.volume);
    v.loop = s.loop;
  }
}

void AudioMixer::AdvanceSimulated(float seconds) {
  // Carries the fraction of a frame over to the next call. At 48 kHz, 10.1 ms is 484.8 frames: 484
  // are taken and 0.8 kept, and the next such call has 485.6 and takes 485. The 1e-6 stops a sum
  // that falls a hair short of a whole number from losing a frame.
  simulatedFrames_ += static_cast<double>(seconds) * kSampleRate;
  const int64_t step = static_cast<int64_t>(std::floor(simulatedFrames_ + 1e-6));
  simulatedFrames_ -= static_cast<double>(step);
  for (int id = 0; id < high_; ++id) {
    Voice& v = voices_[static_cast<size_t>(id)];
    if (!v.playing || v.paused || v.fresh || !v.clip) continue;
    const int64_t length = v.clip->samples();
    v.position += step;
    if (v.position >= length) {
      if (v.loop) {
        // One step may pass the end several times, hence the remainder: position 120 in a clip of
        // 100 frames becomes 20. Start plays no empty clip, so length is not zero here.
        v.position %= length;
      } else {
        v.playing = false;
        v.position = 0;
      }
    }
    // The main thread moved the position: a device that starts pulling takes it from here.
    ++v.epoch;
  }
}

void AudioMixer::Exchange(bool collect) {
  // The main thread may wait here; Mix merely tries the lock, so the audio thread is never held
  // up.
  std::lock_guard<std::mutex> lock(mutex_);
  for (int id = 0; id < high_; ++id) {
    Voice& v = voices_[static_cast<size_t>(id)];
    if (collect) {
      const Report& r = reports_[static_cast<size_t>(id)];
      // A report from before the latest start, stop or seek has an older epoch and must not
      // overwrite the new position.
      if (r.epoch == v.epoch && v.playing && !v.fresh) {
        if (r.ended) {
          v.playing = false;
          v.paused = false;
          v.position = 0;
        } else {
          v.position = r.position;
        }
      }
    }
    v.fresh = false;
    SharedVoice& s = shared_[static_cast<size_t>(id)];
    s.clip = v.clip;
    s.volume = v.volume;
    s.loop = v.loop;
    s.active = v.playing && !v.paused && v.clip != nullptr;
    s.position = v.position;
    s.epoch = v.epoch;
  }
  sharedHigh_ = high_;
  sharedListener_ = Clamp01(AudioListener::volume);
}

// ---- Mixing (audio thread) ----

void AudioMixer::BeginRamp(Playhead& p, float target) {
  // Starts from the present gain, so a new target in the middle of a ramp causes no jump. The ramp
  // takes kRampFrames whatever the distance.
  p.target = target;
  if (p.gain == target) {
    p.rampLeft = 0;
    return;
  }
  p.rampLeft = kRampFrames;
  p.gainStep = (target - p.gain) / static_cast<float>(kRampFrames);
}

SongPlayer* AudioMixer::TakePlayer() {
  if (freePlayerCount_ == 0) {
    playersShort_.store(true, std::memory_order_relaxed);
    return nullptr;
  }
  // Players come from the pool made in the constructor, so starting a song allocates none on the
  // audio thread.
  SongPlayer* player = freePlayers_[static_cast<size_t>(--freePlayerCount_)];
  player->Reset();
  return player;
}

void AudioMixer::GivePlayer(SongPlayer*& player) {
  if (!player) return;
  freePlayers_[static_cast<size_t>(freePlayerCount_++)] = player;
  // Clearing the caller's pointer keeps a player from being handed back twice.
  player = nullptr;
}

void AudioMixer::StartTail(RenderVoice& r, bool keepHead) {
  // Voices have one tail: a fade still under way is cut off, and its player must go back before
  // the copy below overwrites the pointer.
  GivePlayer(r.tail.player);
  if (!r.active || !r.head.clip) {
    if (!keepHead) GivePlayer(r.head.player);
    return;
  }
  r.tail = r.head;
  if (keepHead && r.head.player) {
    // A pause: the head holds its place for the resume, the tail plays on from a copy.
    r.tail.player = TakePlayer();
    if (r.tail.player) *r.tail.player = *r.head.player;
  } else {
    // The player moves to the tail along with the sound; left in both, it would be returned twice.
    r.head.player = nullptr;
  }
  // A head that was already silent gets no ramp, and Mix drops such a tail straight away.
  BeginRamp(r.tail, 0.0f);
}

void AudioMixer::Adopt(const SharedVoice& s, RenderVoice& r) {
  if (s.epoch != r.epoch) {
    // The main thread decided the position: a start, a stop or a seek.
    StartTail(r, false);
    r.epoch = s.epoch;
    r.ended = false;
    r.active = s.active;
    r.head = Playhead{s.clip, s.position, s.loop};
    if (r.active) BeginRamp(r.head, s.volume);
    return;
  }
  r.head.loop = s.loop;
  // The main thread may not have collected the end yet and still publish the voice as active;
  // without this return the resume branch below would play the clip again.
  if (r.ended) return;
  if (r.active && !s.active) {
    // Paused: the position holds while the sound ramps out on the tail.
    StartTail(r, true);
    r.active = false;
    r.head.gain = 0.0f;
    r.head.rampLeft = 0;
  } else if (!r.active && s.active) {
    r.active = true;
    r.head.gain = 0.0f;
    BeginRamp(r.head, s.volume);
  } else if (r.active && s.volume != r.head.target) {
    BeginRamp(r.head, s.volume);
  }
}

namespace {
// Adds n frames of the clip from position at a ramping, then steady, gain; unit turns the
// stored values into samples (1 for float clips, the clip's scale for 16-bit ones).
template <class T>
void MixRun(const T* data, bool stereo, float unit, int64_t position, int n, float* o, float& gain,
            float target, float gainStep, int& rampLeft) {
  int i = 0;
  // The ramped part first, then the steady part at one gain.
  for (; i < n && rampLeft > 0; ++i) {
    // The last step takes the target itself, since repeated additions may miss it slightly.
    gain = --rampLeft == 0 ? target : gain + gainStep;
    const int64_t k = position + i;
    // Stereo values are interleaved: frame 5 is at 10 and 11.
    const float l = stereo ? static_cast<float>(data[2 * k]) : static_cast<float>(data[k]);
    const float r = stereo ? static_cast<float>(data[2 * k + 1]) : l;
    const float g = gain * unit;
    o[2 * i] += l * g;
    o[2 * i + 1] += r * g;
  }
  const float g = gain * unit;
  if (g == 0.0f) return;
  if (stereo) {
    const T* src = data + 2 * position;
    for (int j = i; j < n; ++j) {
      o[2 * j] += static_cast<float>(src[2 * j]) * g;
      o[2 * j + 1] += static_cast<float>(src[2 * j + 1]) * g;
    }
  } else {
    const T* src = data + position;
    for (int j = i; j < n; ++j) {
      const float s = static_cast<float>(src[j]) * g;
      o[2 * j] += s;
      o[2 * j + 1] += s;
    }
  }
}
}  // namespace

bool AudioMixer::MixSong(Playhead& p, float* out, int frames) {
  const SongScore& score = *p.clip->score();
  const int64_t length = score.frames();
  // With the pool empty the song still moves on in silence, so it ends when it should, and a
  // player is asked for again on the next call.
  if (!p.player) p.player = TakePlayer();
  int done = 0;
  while (done < frames) {
    if (p.position >= length) {
      // An empty song has to stop even when looping, or this loop would never finish.
      if (!p.loop || length == 0) return false;
      p.position = 0;
    }
    const int n = static_cast<int>(
        std::min<int64_t>({frames - done, length - p.position, SongPlayer::kBlock}));
    // Made even at zero gain (a fade-in starts there), so the player never falls behind and
    // has to catch up mid-song.
    if (p.player) {
      const float* block = p.player->Render(score, p.position, n);
      MixRun(block, true, 1.0f, 0, n, out + 2 * done, p.gain, p.target, p.gainStep, p.rampLeft);
    }
    p.position += n;
    done += n;
  }
  return true;
}

bool AudioMixer::MixHead(Playhead& p, float* out, int frames) {
  if (p.clip->score()) return MixSong(p, out, frames);
  // The voice may have held a song before; a sample clip needs no player.
  GivePlayer(p.player);
  const AudioClip& clip = *p.clip;
  const int64_t length = clip.samples();
  const bool stereo = clip.channels() == 2;
  int done = 0;
  while (done < frames) {
    if (p.position >= length) {
      if (!p.loop || length == 0) return false;
      p.position = 0;
    }
    // Stops at the clip's end so that a loop joins inside the buffer: at frame 900 of 1000, a
    // request for 256 mixes 100, then 156 from the start. A clip that ends exactly with the buffer
    // still returns true, and its end shows on the next call.
    const int n = static_cast<int>(std::min<int64_t>(frames - done, length - p.position));
    float* o = out + 2 * done;
    if (clip.is16Bit())
      MixRun(clip.data16().data(), stereo, clip.scale16(), p.position, n, o, p.gain, p.target,
             p.gainStep, p.rampLeft);
    else
      MixRun(clip.data().data(), stereo, 1.0f, p.position, n, o, p.gain, p.target, p.gainStep,
             p.rampLeft);
    p.position += n;
    done += n;
  }
  return true;
}

void AudioMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  // If the main thread holds the lock, this buffer goes on with the state adopted earlier.
  if (mutex_.try_lock()) {
    for (int id = 0; id < sharedHigh_; ++id)
      Adopt(shared_[static_cast<size_t>(id)], render_[static_cast<size_t>(id)]);
    renderHigh_ = sharedHigh_;
    listenerTarget_ = sharedListener_;
    mutex_.unlock();
  }
  std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
  for (int id = 0; id < renderHigh_; ++id) {
    RenderVoice& r = render_[static_cast<size_t>(id)];
    if (r.tail.clip) {
      // The tail needs no more frames than its fade has left.
      const int n = std::min(frames, r.tail.rampLeft);
      if (n == 0 || !MixHead(r.tail, out, n) || r.tail.rampLeft == 0) {
        r.tail.clip = nullptr;
        GivePlayer(r.tail.player);
      }
    }
    if (r.active && r.head.clip && !MixHead(r.head, out, frames)) {
      r.active = false;
      r.ended = true;
      r.head.position = 0;
      GivePlayer(r.head.player);
    }
  }
  // The listener volume ramps like a voice, then the soft clipper keeps the sum in range.
  const float step = (listenerTarget_ - listenerGain_) / static_cast<float>(kRampFrames);
  for (int i = 0; i < frames; ++i) {
    if (listenerGain_ != listenerTarget_) {
      // In a buffer longer than the ramp the steps would run past the target, so crossing it pins
      // the gain there. A step of 0 means the distance was too small to divide, and the gain jumps
      // the rest.
      listenerGain_ += step;
      if (step == 0.0f || (step > 0.0f && listenerGain_ > listenerTarget_) ||
          (step < 0.0f && listenerGain_ < listenerTarget_))
        listenerGain_ = listenerTarget_;
    }
    out[2 * i] = SoftClip(out[2 * i] * listenerGain_);
    out[2 * i + 1] = SoftClip(out[2 * i + 1] * listenerGain_);
  }
  if (mutex_.try_lock()) {
    for (int id = 0; id < renderHigh_; ++id) {
      const RenderVoice& r = render_[static_cast<size_t>(id)];
      reports_[static_cast<size_t>(id)] = Report{r.epoch, r.head.position, r.ended};
    }
    mutex_.unlock();
  }
  // Counted even if the reports could not be written, because LateUpdate takes a changed count as
  // the sign of a live device.
  pulledFrames_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_release);
}

}  // namespace engine
