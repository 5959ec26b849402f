#pragma once

namespace game {

// Every kind of enemy and prop on every stage. The value picks the kind's row in EnemyKinds and
// is what templates store, so the numbers are fixed.
enum class EnemyType : int {
  CIRCLE_OBSTACLE = 0,
  DODGE_OBSTACLE = 1,
  MIRROR_OBSTACLE = 2,
  MAIN_CANNON = 3,
  MAIN_CATAPULT = 4,
  MAIN_CHARGER = 5,
  MAIN_FIELDDOWN = 6,
  MAIN_FIELDUP = 7,
  MAIN_HEAVY = 8,
  MAIN_LIGHT = 9,
  MAIN_MEDIUM = 10,
  MAIN_PORTAL = 11,
  MAIN_REFLECTOR = 12,
  MAIN_ROCK = 13,
  MAIN_RUBBER = 14,
  MAIN_RUNE = 15,
  MAIN_SCOUT = 16,
  MAIN_SPINNER = 17,
  MAIN_SPLITTER = 18,
  MAIN_STAR = 19,
  MAIN_STATIC = 20,
  MAIN_TELEPORTER = 21,
  MAIN_WALL = 22,
  MAIN_BOSS = 23,
};
// One past the last kind.
inline constexpr int kEnemyTypeCount = 24;

}  // namespace game
