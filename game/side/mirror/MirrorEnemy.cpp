/*
 * Returns mirror rows to their own pool and works out how far each piece starts above its row.
 */
#include "game/side/mirror/MirrorEnemy.h"

#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/Rounding.h"

namespace game {

void MirrorEnemy::PoolEnemy() { LevelHub::Instance()->enemiesLogic->PoolMirrorEnemy(this); }

int MirrorEnemy::PieceOffset(float r1, float r2, int value) {
  // Draws of 0.5 and 1 at value 50 give 1 + 3 = 4.
  return Rounding::HalfEvenInt(2.0 * r1 + 3.0 * r2 * value / 50.0);
}

}  // namespace game
