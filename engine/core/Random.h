#pragma once

#include <cstdint>

namespace engine {

// A small, fast generator (PCG32) whose output is the same on every compiler and platform, so a
// seed reproduces a run on desktop, web and headless alike. Standard library distributions are
// not used for that reason.
class RandomStream {
 public:
  explicit RandomStream(uint64_t seed = 1) { Seed(seed); }

  void Seed(uint64_t seed);
  uint32_t NextU32();

  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [min, max].
  float Range(float min, float max);

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

// The two streams of the engine. Everything that changes the game draws from the gameplay
// stream; looks (particle jitter and the like) draw from the visual stream, so that drawing more
// or less never changes a run.
class Random {
 public:
  static void InitState(uint64_t seed);
  // The seed the gameplay stream was started with (a run log names it, to replay the run).
  static uint64_t seed();
  static float value() { return Gameplay().value(); }
  static int Range(int minInclusive, int maxExclusive) {
    return Gameplay().Range(minInclusive, maxExclusive);
  }
  static float Range(float min, float max) { return Gameplay().Range(min, max); }

  static RandomStream& Gameplay();
  static RandomStream& Visual();
};

}  // namespace engine
