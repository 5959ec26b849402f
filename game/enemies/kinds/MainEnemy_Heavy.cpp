#include "game/enemies/kinds/MainEnemy_Heavy.h"

namespace game {

void MainEnemy_Heavy::Shoot() { StartRoutine(ShootBullets()); }

engine::Routine MainEnemy_Heavy::ShootBullets() {
  MainEnemy::Shoot();
  co_await engine::Wait(0.3f);
  // Aimed again: the ship has had time to move.
  MainEnemy::Shoot();
}

}  // namespace game
