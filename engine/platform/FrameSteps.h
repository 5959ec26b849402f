#pragma once

namespace engine {

// The game steps in fixed frames whatever the display does: a program that presents at its
// own pace (vsync, a slower machine, a frame that ran late) asks how many game frames the wall
// clock owes and steps exactly that many, each by the fixed frame time. The game's results
// then depend on the frame count alone, never on how long a frame took on screen.
//
// Frames are due on a grid of the frame time from the first call, rounded to the nearest, so a
// loop paced to the same rate steps one frame per wake-up even when its sleeps end a little
// early or late. After a stall the game does not rush to catch up past `maxCatchUp` frames at
// once: the rest of the backlog is dropped and the game runs on a little behind the wall clock.
class FrameSteps {
 public:
  explicit FrameSteps(double frameTime, int maxCatchUp = 4);

  // Frames to step now, by the wall clock's `now` (seconds, monotonic); the first call
  // starts the grid and gives 1.
  int Due(double now);
  // Seconds from `now` until the next frame is due; 0 when one is due already.
  double UntilNext(double now) const;

 private:
  double frameTime_;
  int maxCatchUp_;
  bool started_ = false;
  double start_ = 0;
  long long stepped_ = 0;
};

}  // namespace engine
