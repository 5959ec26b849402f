/*
 * Turns clock readings into counts of fixed frames: Due advances the grid, UntilNext only reads
 * it.
 */
#include "engine/platform/FrameSteps.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameSteps::FrameSteps(double frameTime, int maxCatchUp)
    : frameTime_(frameTime), maxCatchUp_(std::max(1, maxCatchUp)) {}

int FrameSteps::Due(double now) {
  if (!started_) {
    started_ = true;
    start_ = now;
    stepped_ = 1;
    return 1;
  }
  // Frame k (from 0) is due at start + k * frameTime, counted from half a frame early.
  const long long owed =
      static_cast<long long>(std::floor((now - start_) / frameTime_ + 0.5)) + 1 - stepped_;
  if (owed <= 0) return 0;
  long long due = owed;
  if (due > maxCatchUp_) {
    // Shifting the start drops the backlog: with 10 owed and a cap of 4, the grid moves 6 frames
    // later.
    start_ += static_cast<double>(due - maxCatchUp_) * frameTime_;
    due = maxCatchUp_;
  }
  stepped_ += due;
  return static_cast<int>(due);
}

double FrameSteps::UntilNext(double now) const {
  if (!started_) return 0;
  // Same half-frame lead as Due: after the first call, the next frame falls due at start + 0.5
  // frames.
  const double next = start_ + (static_cast<double>(stepped_) - 0.5) * frameTime_;
  return std::max(0.0, next - now);
}

}  // namespace engine
