#pragma once

namespace game {

// The game mode of a run. The style panel pages through them in this order, one entry
// after the tutorial, so the numbers are fixed.
enum class StyleType : int {
  STANDARD = 0,
  LASER = 1,
  ONEDIMENSION = 2,
  PATIENT = 3,
  INFINITE = 4,
};

}  // namespace game
