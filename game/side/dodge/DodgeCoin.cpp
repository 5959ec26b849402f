#include "game/side/dodge/DodgeCoin.h"

#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"

namespace game {

void DodgeCoin::PoolCoin() {
  LevelHub* hub = LevelHub::Instance();
  if (hub->enemiesLogic)
    hub->enemiesLogic->PoolDodgeCoin(this);
  else
    gameObject()->SetActive(false);
}

}  // namespace game
