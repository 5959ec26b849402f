#pragma once

namespace game {

// Every bullet of the main stage. Balance records and templates store the number, and the
// collision rules test ranges of it (4 to 9 are friendly, 6 to 9 the ship's own).
enum class MainBulletType : int {
  ENEMY_BULLET = 0,
  ENEMY_BULLET_SMALL = 1,
  TELEPORTER = 2,
  CHARGER = 3,
  FRIENDLY_BULLET = 4,
  FRIENDLY_BULLET_SMALL = 5,
  SHIP1 = 6,
  SHIP2 = 7,
  LASER1 = 8,
  LASER2 = 9,
};

// One past the last bullet type: the pools keep one stack per type.
inline constexpr int kMainBulletTypeCount = 10;

}  // namespace game
