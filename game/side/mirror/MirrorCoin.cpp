#include "game/side/mirror/MirrorCoin.h"

#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"

namespace game {

void MirrorCoin::PoolCoin() {
  LevelHub* hub = LevelHub::Instance();
  if (hub->enemiesLogic)
    hub->enemiesLogic->PoolMirrorCoin(this);
  else
    gameObject()->SetActive(false);
}

}  // namespace game
