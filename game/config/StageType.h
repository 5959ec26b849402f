#pragma once

namespace game {

// The four stages a run moves between. Side stages are dealt as 1 + a randomizer draw, so the
// numbers are fixed.
enum class StageType : int {
  MAIN = 0,
  DODGE = 1,
  MIRROR = 2,
  CIRCLE = 3,
};

}  // namespace game
