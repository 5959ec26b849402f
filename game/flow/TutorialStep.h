#pragma once

namespace game {

// The tutorial overlays the stages ask for; the tutorial panel knows how each one looks.
enum class TutorialStep {
  MAIN_HOLD,
  MAIN_SHOOT,
  MAIN_SHIELD,
  MAIN_BARS,
  MAIN_CHARGE,
  DODGE,
  MIRROR,
  CIRCLE,
};

}  // namespace game
