#pragma once

namespace engine {

// Decides how long the desktop loop sleeps after presenting a frame. With working vsync and no
// lower frame rate asked for, the swap itself paces and nothing sleeps. Otherwise frames are
// held to the asked rate (or to the display's when the game asks for none), against absolute
// deadlines so rounding of the sleeps does not add up into drift. A frame that runs late moves
// the deadline rather than being made up by rushing the next ones.
//
// Some drivers accept a swap interval and then do not wait at all (a virtual X server, for
// one, or a minimised window); a pacer that sees frames presented far faster than the display
// refreshes stops trusting vsync for good and paces by the clock instead.
class FramePacer {
 public:
  // Frames in each block watched to decide whether a claimed vsync really waits.
  static constexpr int kVsyncProbeFrames = 30;

  // fps <= 0: the game asks for no particular rate.
  void SetTargetFrameRate(int fps) { targetFps_ = fps; }
  // Whether the swap interval was accepted, and the display's refresh rate (0 if unknown).
  void SetVsync(bool accepted, int refreshHz);
  // Presents on a simulated clock (screenshots): never sleep.
  void SetUnpaced(bool unpaced) { unpaced_ = unpaced; }

  bool vsyncTrusted() const { return vsync_; }
  // Seconds between frames the pacer holds to; 0 when it leaves pacing to the swap.
  double period() const;

  // Called after each present with the monotonic clock; returns seconds to sleep.
  double AfterPresent(double now);

 private:
  int targetFps_ = -1;
  int refreshHz_ = 60;
  bool vsync_ = false;
  bool unpaced_ = false;
  bool started_ = false;
  double deadline_ = 0;
  int probeFrames_ = 0;
  double probeStart_ = 0;
};

}  // namespace engine
