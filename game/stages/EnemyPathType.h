#pragma once

namespace game {

// How often an enemy runs the loops of its path: the two loop types take their counts from
// enemyLoops_medium and enemyLoops_large, every other type loops once. Stored as numbers.
enum class EnemyPathType : int {
  LOOP_MEDIUM = 0,
  LOOP_LARGE = 1,
  STATIC = 2,
  LINE_VERTICAL = 3,
  LINE_HORIZONTAL = 4,
  SPOT = 5,
};

inline constexpr int kEnemyPathTypeCount = 6;

}  // namespace game
