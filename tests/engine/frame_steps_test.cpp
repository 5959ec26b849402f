/*
 * Checks how a FrameSteps object turns wall-clock times into counts of 1/30 second game frames to
 * step. Due's answers depend on the calls before it, so DueAt gives each series of times a fresh
 * object and asks in rising order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FrameSteps.h"

namespace {

constexpr double kFrame = 1.0 / 30.0;

// Frames stepped per call for wake-ups at the given wall-clock times.
std::vector<int> DueAt(const std::vector<double>& times, int maxCatchUp = 4) {
  engine::FrameSteps steps(kFrame, maxCatchUp);
  std::vector<int> due;
  for (double t : times) due.push_back(steps.Due(t));
  return due;
}

TEST(FrameStepsTest, StepsWhatTheWallClockOwes) {
  const double f = kFrame;
  struct Case {
    const char* what;
    std::vector<double> times;
    std::vector<int> due;
  };
  // The second-long stall owes 30 frames, but DueAt's default limit of 4 caps the step.
  const Case cases[] = {
      {"paced to the game's rate, waking up to 3 ms early or late: one frame each time",
       {10.0, 10.0 + f - 0.003, 10.0 + 2 * f + 0.003, 10.0 + 3 * f - 0.001, 10.0 + 4 * f},
       {1, 1, 1, 1, 1}},
      {"a 60 Hz display: a frame every other present",
       {0.0, f / 2, f, 1.5 * f, 2 * f, 2.5 * f, 3 * f},
       {1, 1, 0, 1, 0, 1, 0}},
      {"one slow frame is made up by the next", {0.0, f, 3 * f, 4 * f}, {1, 1, 2, 1}},
      {"a stall of a second steps four frames, drops the rest and carries on from there",
       {0.0, 1.0, 1.0 + f, 1.0 + 2 * f},
       {1, 4, 1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(DueAt(c.times), c.due) << c.what;
}

TEST(FrameStepsTest, SaysHowLongUntilTheNextFrame) {
  engine::FrameSteps steps(kFrame);
  EXPECT_EQ(steps.UntilNext(5.0), 0.0) << "before the first frame, one is due at once";
  EXPECT_EQ(steps.Due(5.0), 1);
  EXPECT_NEAR(steps.UntilNext(5.0), kFrame / 2, 1e-9) << "due from half a frame early";
  // Having stepped at 5.0, the next frame may come from half a frame later; these calls fall a
  // microsecond before and after that moment.
  EXPECT_EQ(steps.Due(5.0 + kFrame / 2 - 1e-6), 0);
  EXPECT_EQ(steps.Due(5.0 + kFrame / 2 + 1e-6), 1);
  EXPECT_EQ(steps.UntilNext(6.0), 0.0);
}

}  // namespace
