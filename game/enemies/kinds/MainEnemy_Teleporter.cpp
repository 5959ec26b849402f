#include "game/enemies/kinds/MainEnemy_Teleporter.h"

#include "game/config/MainParams.h"
#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"

namespace game {

void MainEnemy_Teleporter::ResetEnemy() {
  MainEnemy::ResetEnemy();
  warpCooldown = 0.0f;
}

void MainEnemy_Teleporter::Move() {
  warpCooldown += ScaledFixedDelta();
  const MainParams& params = kinds::Params();
  // A skip never starts in a segment's first 0.3 s and never lands in its last 0.3 s.
  if (warpCooldown > static_cast<float>(params.enemy_teleporter_warpCooldown) &&
      movingTime > 0.3f && params.enemy_teleporter_warpTime < movingTotalTime - 0.3f - movingTime) {
    warpCooldown = 0.0f;
    movingTime += params.enemy_teleporter_warpTime;
  }
  MainEnemy::Move();
}

ENEMY_KIND_CLASS(MainEnemy_Teleporter)

}  // namespace game
