#include "game/enemies/kinds/MainEnemy_Heavy.h"

#include "game/enemies/kinds/KindClass.h"

namespace game {

void MainEnemy_Heavy::Shoot() { StartRoutine(ShootBullets()); }

engine::Routine MainEnemy_Heavy::ShootBullets() {
  MainEnemy::Shoot();
  co_await engine::Wait(0.3f);
  // Aimed again: the ship has had time to move.
  MainEnemy::Shoot();
}

ENEMY_KIND_CLASS(MainEnemy_Heavy)

}  // namespace game
