/*
 * Generates random numbers from a 64-bit state and derives floats and bounded integers from them,
 * with two file-level streams that InitState reseeds together.
 */
#include "engine/core/Random.h"

namespace engine {

void RandomStream::Seed(uint64_t seed) {
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed ^ 0x853c49e6748fea9bULL;
  NextU32();
}

uint32_t RandomStream::NextU32() {
  uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  uint32_t rot = static_cast<uint32_t>(old >> 59u);
  // The mask keeps the left shift defined when rot is 0, where shifting by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float RandomStream::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes both ends reachable.
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps the draw unbiased for spans that do not divide 2^32.
  uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
  uint32_t r;
  // With a span of 10 the limit is 4294967290, so draws from there up are repeated and each
  // remainder stays equally likely.
  do {
    r = NextU32();
  } while (r >= limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
}

float RandomStream::Range(float min, float max) { return min + (max - min) * value(); }

namespace {
RandomStream gameplayStream{1};
RandomStream visualStream{2};
uint64_t gameplaySeed = 1;
}  // namespace

uint64_t Random::seed() { return gameplaySeed; }

void Random::InitState(uint64_t seed) {
  gameplaySeed = seed;
  gameplayStream.Seed(seed);
  visualStream.Seed(seed ^ 0x9e3779b97f4a7c15ULL);
}

RandomStream& Random::Gameplay() { return gameplayStream; }
RandomStream& Random::Visual() { return visualStream; }

}  // namespace engine
