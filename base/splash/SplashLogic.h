#pragma once

#include "engine/core/Component.h"

namespace base {

// The splash scene's only logic: the game runs at 30 frames per second, and the play scene
// "Level" takes over once the splash has shown for at least 2 + 2.5 seconds and its objects
// have left with their transitions.
class SplashLogic : public engine::Component {
 public:
  void Start() override;
};

}  // namespace base
