#include "game/side/mirror/MirrorCoin.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/stages/StageBase.h"

namespace game {

void MirrorCoin::FixedUpdate() {
  if (LevelLogic::IsPaused()) return;
  LevelHub* hub = LevelHub::Instance();
  const ConfigUI& ui = *hub->configUI;
  glm::vec3 p = transform()->position();
  if (p.y < ui.screenOutsideMinY - ui.screenMargin) {
    Kill();
    return;
  }
  p.y -= engine::Time::fixedDeltaTime() * hub->SpeedFactor() *
         hub->configLevel->mirrorParams.enemy_obstacle_speed;
  transform()->SetPosition(p);
}

void MirrorCoin::Kill() {
  if (StageBase* stage = LevelHub::Instance()->levelLogic->currentStage) {
    std::vector<CoinBase*>& coins = stage->stageData->activeCoins;
    coins.erase(std::remove(coins.begin(), coins.end(), this), coins.end());
  }
  PoolCoin();
}

void MirrorCoin::PoolCoin() { LevelHub::Instance()->enemiesLogic->PoolMirrorCoin(this); }

}  // namespace game
