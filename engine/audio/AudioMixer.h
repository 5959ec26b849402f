#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class AudioClip;
class AudioSource;
class SongPlayer;

// The software mixer: every playing AudioSource is a voice; Mix() sums them into interleaved
// stereo float frames at 48 kHz, scaled by AudioListener::volume and passed through a soft
// clipper, so a pile of loud effects bends instead of wrapping.
//
// Whoever sets up the engine creates one right after it (headless runs included: the sound
// rules read playback state), and it becomes AudioMixer::Current(), which is where sources find
// it when they first play. Without a mixer, sources stay silent and never report playing.
//
//   engine::Engine engine(platform);
//   engine::AudioMixer audio(engine);
//   output.SetSource([&audio](float* out, int frames) { audio.Mix(out, frames); });
//
// Threads. The game's state lives on the main thread: sources change their voices there at
// once (Play, Stop, isPlaying and time answer immediately). Once per frame, in LateUpdate, the
// mixer takes every source's clip, volume and loop flag and hands the whole voice table to the
// audio thread as one snapshot behind a mutex. The device callback (Mix) never waits: it
// try-locks, copies the snapshot into its own render table (a failed try keeps the last copy
// for one more buffer) and mixes from that copy without any lock; afterwards it try-locks again
// to post its playback positions back. Each voice carries an epoch that the main thread bumps
// whenever it decides the position itself (play, stop, seek): the audio thread adopts the
// position of a newer epoch, and the main thread accepts positions reported for its current
// epoch only, so neither side ever overwrites the other's newer decision. Mixing allocates
// nothing: both tables are fixed arrays of kMaxVoices.
//
// Clocks. With a device pulling, positions are the device's. With none (headless, or no sound
// card), LateUpdate advances every playing voice by the frame's unscaled time instead, so
// sounds end and loops wrap on the simulated clock exactly as they would be heard. Sounds keep
// unscaled time either way: pausing the game does not pause them. A voice started during a
// frame first advances at the next frame, the time it is first heard with a device. If the
// device stops pulling for longer than kDeviceStallSeconds, the simulated clock takes over.
//
// Songs. A clip that keeps a song's score (see SongStream.h) is made into samples inside Mix, a
// block of SongPlayer::kBlock frames at a time, by one of kSongPlayers players the mixer owns:
// a player carries the song's sounding notes from block to block, so playing on costs only the
// notes sounding, and a start, a seek or a loop's seam is handled the same way as for any clip.
// A player is taken when a voice first mixes a song and given back when it ends or stops (its
// ramp-out keeps it for those 5 ms); a voice that finds none free plays silence, and the main
// thread says so once in the log.
//
// Clicks. Every change of a voice's gain (start, stop, pause, a new volume) and of the listener
// volume is a linear ramp of kRampFrames, so fades stepped once per frame and hard stops do not
// click; a stopped voice's ramp-out plays on a tail slot while the voice itself may already
// start again.
class AudioMixer : public EngineSystem {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  static constexpr int kMaxVoices = 256;
  static constexpr int kRampFrames = 240;  // 5 ms
  static constexpr float kDeviceStallSeconds = 0.25f;
  // Songs that can sound at once, ramp-outs included (the music and a jingle, each with a tail).
  static constexpr int kSongPlayers = 6;
  // Output below this passes unchanged; above it bends smoothly toward full scale.
  static constexpr float kSoftClipKnee = 0.75f;

  explicit AudioMixer(Engine& engine);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;
  ~AudioMixer() override;

  static AudioMixer* Current();

  // Audio thread (or any one thread that pulls): fills frames interleaved stereo frames.
  void Mix(float* out, int frames);

  // Main thread, once per frame: source fields in, positions advanced or collected, snapshot out.
  void LateUpdate() override;

  // True once a device has pulled and has not stalled since.
  bool devicePulling() const { return devicePulling_; }
  int voiceCount() const { return usedCount_; }
  // The soft clipper on its own: identity up to the knee, then a tanh bend that never reaches 1.
  static float SoftClip(float x);

 private:
  friend class AudioSource;

  // The main thread's view of a voice.
  struct Voice {
    AudioSource* owner = nullptr;
    const AudioClip* clip = nullptr;
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    bool fresh = false;  // started this frame, not yet handed over
    int64_t position = 0;
    uint32_t epoch = 0;
  };
  // What the audio thread is told.
  struct SharedVoice {
    const AudioClip* clip = nullptr;
    float volume = 0.0f;
    bool loop = false;
    bool active = false;   // playing and not paused
    int64_t position = 0;  // adopted when epoch is new
    uint32_t epoch = 0;
  };
  // What the audio thread tells back.
  struct Report {
    uint32_t epoch = 0;
    int64_t position = 0;
    bool ended = false;
  };
  // One voice as the audio thread plays it.
  struct Playhead {
    const AudioClip* clip = nullptr;
    int64_t position = 0;
    bool loop = false;
    SongPlayer* player = nullptr;  // the song's, while it plays one
    float gain = 0.0f;
    float target = 0.0f;
    float gainStep = 0.0f;
    int rampLeft = 0;
  };
  struct RenderVoice {
    Playhead head;
    Playhead tail;  // a ramp-out still sounding after a stop or pause
    bool active = false;
    bool ended = false;
    uint32_t epoch = 0;
  };

  // Voices, for AudioSource (main thread).
  int AcquireVoice(AudioSource* owner);
  void ReleaseVoice(int voice);
  void Start(int voice, const AudioClip* clip);
  void Stop(int voice);
  void Pause(int voice);
  void Resume(int voice);
  void Seek(int voice, int64_t frames);
  bool IsPlaying(int voice) const;
  bool IsPaused(int voice) const;
  int64_t Position(int voice) const;
  const AudioClip* VoiceClip(int voice) const { return voices_[static_cast<size_t>(voice)].clip; }

  void TakeSourceFields();
  void AdvanceSimulated(float seconds);
  void Exchange(bool collect);

  // Audio thread.
  void Adopt(const SharedVoice& s, RenderVoice& r);
  static void BeginRamp(Playhead& p, float target);
  // The head's sound ramps out on the tail; keepHead leaves the head where it is (a pause), else
  // the head is about to be replaced and hands its song player over.
  void StartTail(RenderVoice& r, bool keepHead);
  // Adds the playhead into out; false when a clip without loop ran out.
  bool MixHead(Playhead& p, float* out, int frames);
  bool MixSong(Playhead& p, float* out, int frames);
  SongPlayer* TakePlayer();
  void GivePlayer(SongPlayer*& player);

  Engine& engine_;
  AudioMixer* previous_ = nullptr;

  // Main thread.
  std::vector<Voice> voices_;
  std::vector<int> free_;
  int usedCount_ = 0;
  int high_ = 0;  // one past the highest voice ever used
  double simulatedFrames_ = 0.0;
  uint64_t lastPulled_ = 0;
  float sincePull_ = 0.0f;
  bool devicePulling_ = false;

  // Shared, behind the mutex.
  std::mutex mutex_;
  std::array<SharedVoice, kMaxVoices> shared_{};
  std::array<Report, kMaxVoices> reports_{};
  int sharedHigh_ = 0;
  float sharedListener_ = 1.0f;

  // Audio thread.
  std::array<RenderVoice, kMaxVoices> render_{};
  int renderHigh_ = 0;
  float listenerGain_ = 1.0f;
  float listenerTarget_ = 1.0f;
  std::atomic<uint64_t> pulledFrames_{0};
  std::unique_ptr<SongPlayer[]> players_;
  std::array<SongPlayer*, kSongPlayers> freePlayers_{};
  int freePlayerCount_ = 0;
  std::atomic<bool> playersShort_{false};
  bool toldPlayersShort_ = false;  // main thread
};

}  // namespace engine
