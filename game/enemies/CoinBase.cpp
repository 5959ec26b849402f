/*
 * Takes a coin out of the current stage's list if it is there, then pools it even when no stage is
 * current.
 */
#include "game/enemies/CoinBase.h"

#include <algorithm>

#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/stages/StageBase.h"

namespace game {

void CoinBase::Kill() {
  if (StageBase* stage = LevelHub::Instance()->CurrentStage(); stage && stage->stageData) {
    auto& coins = stage->stageData->activeCoins;
    auto it = std::find(coins.begin(), coins.end(), this);
    if (it != coins.end()) coins.erase(it);
  }
  PoolCoin();
}

}  // namespace game
