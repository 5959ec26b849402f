#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/FieldVisitor.h"

namespace base {

// A sound as designers set it up: the clip and how the sound manager treats it. Held by value
// in the game's audio configuration (one per sound); the managers keep pointers to it, so it
// lives as long as they do.
class BaseAudioElement {
 public:
  engine::AudioClipRef audioClip;
  float volume = 1.0f;
  bool loop = false;
  float minTimeBetween = 0.5f;
  int priority = 0;
  int group = 0;

  void Fields(engine::FieldVisitor& v) {
    v("audioClip", audioClip);
    v("volume", volume);
    v("loop", loop);
    v("minTimeBetween", minTimeBetween);
    v("priority", priority);
    v("group", group);
  }

  // Enough unscaled time has passed since the last start. A clock that went back (a new run
  // of the engine) lets the sound play at once.
  bool CanPlay() const;
  void SaveTime();

 private:
  // Unscaled time of the last start; a sound never played counts as started at time 0.
  float playedLast = 0.0f;
};

}  // namespace base
