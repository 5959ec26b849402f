/*
 * Gives the dodge coin its own pool and a fall speed read from the dodge params at every call.
 */
#include "game/side/dodge/DodgeCoin.h"

#include "game/config/ConfigLevel.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"

namespace game {

void DodgeCoin::PoolCoin() { LevelHub::Instance()->enemiesLogic->PoolDodgeCoin(this); }

float DodgeCoin::FallSpeed() const {
  return LevelHub::Instance()->configLevel->dodgeParams.enemy_obstacle_speed;
}

}  // namespace game
