/*
 * Gives the mirror coin its own pool and a fall speed read from the mirror params at every call.
 */
#include "game/side/mirror/MirrorCoin.h"

#include "game/config/ConfigLevel.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"

namespace game {

void MirrorCoin::PoolCoin() { LevelHub::Instance()->enemiesLogic->PoolMirrorCoin(this); }

float MirrorCoin::FallSpeed() const {
  return LevelHub::Instance()->configLevel->mirrorParams.enemy_obstacle_speed;
}

}  // namespace game
