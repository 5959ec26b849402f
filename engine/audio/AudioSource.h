#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixer;

// Plays one clip at a time through the current AudioMixer (see AudioMixer.h). The fields are
// read by the mixer at the end of every frame, so a volume set in Update is heard from that
// frame on; Play, Stop and Pause act at once on what isPlaying and time report.
//
// Playback runs on unscaled time: pausing the game does not pause sounds. A clip without loop
// that reaches its end stops by itself (isPlaying false, time back to 0). Disabling the
// component or switching its object off stops it. With no mixer the source is silent and
// never playing.
class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1.0f;  // 0 to 1
  bool loop = false;
  // Play as soon as the source is enabled (when it has a clip).
  bool playOnAwake = true;

  AudioSource() = default;
  ~AudioSource() override;

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // From the start; a paused source resumes instead. Without a clip it does nothing.
  void Play();
  void Stop();
  // Holds the position; Play or UnPause carries on from it.
  void Pause();
  void UnPause();

  bool isPlaying() const;
  // Playback position in seconds and in sample frames of the clip.
  float time() const;
  void SetTime(float seconds);
  int timeSamples() const;
  void SetTimeSamples(int samples);

 private:
  friend class AudioMixer;
  // A voice of the current mixer, taken on first use; false without a mixer or a free voice.
  bool Bind();

  AudioMixer* mixer_ = nullptr;
  int voice_ = -1;
};

}  // namespace engine
