#pragma once

#include "engine/core/Component.h"

namespace base {

// The splash scene's only logic: the game runs at 30 frames per second, and the play scene
// "Level" takes over once the splash has shown for at least 2 + 2.5 seconds and its objects
// have left with their transitions. After its first second a tap, a click or a key skips the
// rest: the title card leaves at once and the play scene follows as soon as it is ready.
class SplashLogic : public engine::Component {
 public:
  // Seconds of the splash that no input cuts short, so the title is always seen.
  static constexpr double kSkippableAfter = 1.0;

  void Start() override;
  void Update() override;

 private:
  double startTime_ = 0.0;
  bool skipped_ = false;
};

}  // namespace base
