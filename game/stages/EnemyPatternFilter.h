#pragma once

namespace game {

// What a pattern is for. Regular sublevels draw LEVEL_NORMAL patterns by intensity; the rest
// are drawn by filter: the rune sublevel's rune and fill patterns by level and the
// main stage's tutorial steps. Pattern files store the values, so the numbers are fixed.
enum class EnemyPatternFilter : int {
  LEVEL_NORMAL = 0,
  RUNE_NORMAL_0 = 1,
  RUNE_NORMAL_1 = 2,
  RUNE_NORMAL_2 = 3,
  RUNE_NORMAL_3 = 4,
  RUNE_NORMAL_4 = 5,
  RUNE_NORMAL_5 = 6,
  RUNE_BOSS = 7,
  RUNE_FILL_NORMAL_0 = 8,
  RUNE_FILL_NORMAL_1 = 9,
  RUNE_FILL_NORMAL_2 = 10,
  RUNE_FILL_NORMAL_3 = 11,
  RUNE_FILL_NORMAL_4 = 12,
  RUNE_FILL_NORMAL_5 = 13,
  RUNE_FILL_BOSS = 14,
  RUNE_TUTORIAL = 15,
  RUNE_FILL_TUTORIAL = 16,
  SHOOT_TUTORIAL = 17,
  SHIELD_TUTORIAL = 18,
  CHARGE_TUTORIAL = 19,
};

inline constexpr int kEnemyPatternFilterCount = 20;

}  // namespace game
