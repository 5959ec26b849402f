#include "engine/platform/sdl/FramePacer.h"

#include <algorithm>

namespace engine {

void FramePacer::SetVsync(bool accepted, int refreshHz) {
  vsync_ = accepted;
  refreshHz_ = refreshHz > 0 ? refreshHz : 60;
  probeFrames_ = 0;
}

double FramePacer::period() const {
  if (unpaced_) return 0;
  // Asking for the display's rate or more is what vsync gives already.
  if (targetFps_ > 0 && (!vsync_ || targetFps_ < refreshHz_)) return 1.0 / targetFps_;
  return vsync_ ? 0.0 : 1.0 / refreshHz_;
}

double FramePacer::AfterPresent(double now) {
  if (vsync_ && !unpaced_) {
    // Watched block by block, not only at the start: a minimised or hidden window may stop
    // waiting at any time.
    if (probeFrames_ == 0) probeStart_ = now;
    if (++probeFrames_ == kVsyncProbeFrames + 1) {
      // A swap that really waits takes most of a refresh; a quarter leaves room for the odd
      // early frame.
      double perFrame = (now - probeStart_) / kVsyncProbeFrames;
      if (perFrame < 0.25 / refreshHz_) vsync_ = false;
      probeFrames_ = 0;
    }
  }
  double p = period();
  if (p <= 0) {
    started_ = false;
    return 0;
  }
  if (!started_) {
    deadline_ = now;
    started_ = true;
  }
  deadline_ = std::max(deadline_ + p, now);
  return deadline_ - now;
}

}  // namespace engine
