#include "game/side/circle/CircleCoin.h"

#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"

namespace game {

void CircleCoin::PoolCoin() {
  LevelHub* hub = LevelHub::Instance();
  if (hub->enemiesLogic)
    hub->enemiesLogic->PoolCircleCoin(this);
  else
    gameObject()->SetActive(false);
}

}  // namespace game
