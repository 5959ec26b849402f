#include "game/side/dodge/DodgeCoin.h"

#include "engine/core/Time.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"

namespace game {

void DodgeCoin::PoolCoin() { LevelHub::Instance()->enemiesLogic->PoolDodgeCoin(this); }

void DodgeCoin::FixedUpdate() {
  if (LevelLogic::IsPaused()) return;
  LevelHub* hub = LevelHub::Instance();
  const ConfigUI& ui = *hub->configUI;
  glm::vec3 p = transform()->position();
  if (p.y < ui.screenOutsideMinY - ui.screenMargin) {
    Kill();
    return;
  }
  p.y -= engine::Time::fixedDeltaTime() * hub->SpeedFactor() *
         hub->configLevel->dodgeParams.enemy_obstacle_speed;
  transform()->SetPosition(p);
}

}  // namespace game
