/*
 * Returns dodge rows to their own pool and works out how far each piece starts above its row.
 */
#include "game/side/dodge/DodgeEnemy.h"

#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/Rounding.h"

namespace game {

void DodgeEnemy::PoolEnemy() { LevelHub::Instance()->enemiesLogic->PoolDodgeEnemy(this); }

int DodgeEnemy::PieceOffset(float r1, float r2, int value) {
  // Draws of 0.5 and 0.5 at value 50 give 1.5 + 1.5 = 3; at value 0 the second draw has no effect.
  return Rounding::HalfEvenInt(3.0 * r1 + 3.0 * r2 * value / 50.0);
}

}  // namespace game
