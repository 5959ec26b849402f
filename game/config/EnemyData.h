#pragma once

#include "game/config/MainBulletType.h"

namespace engine {
class FieldVisitor;
}

namespace game {

// The balance record of one enemy kind. Every enemy owns its own copy (GetEnemyData hands out
// fresh ones), so a stage may mark one enemy persistent without touching the others.
class EnemyData {
 public:
  int difficulty = 0;     // designer bookkeeping, not read in play
  int minIntensity = 0;   // designer bookkeeping, not read in play
  int maxIntensity = 99;  // designer bookkeeping, not read in play
  int health = 1;         // given to every piece at reset
  int coins = 0;          // coin weight of the kind within a sublevel
  float speed = 0.0f;     // world units per second
  float shotCooldown = 0.0f;
  bool isProp = false;
  bool isPersistent = false;
  MainBulletType bulletType = MainBulletType::ENEMY_BULLET;

  void Fields(engine::FieldVisitor& v);
  EnemyData CopyData() const { return *this; }
};

}  // namespace game
