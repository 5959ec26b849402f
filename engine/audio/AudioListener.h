#pragma once

namespace engine {

// The one listener of the game: a 2D game has no positions to hear from, only a master volume
// that scales everything the mixer puts out (the sound setting ramps it). 0 to 1; values
// outside are clamped when the mixer takes them at the end of each frame.
class AudioListener {
 public:
  static inline float volume = 1.0f;
};

}  // namespace engine
