/*
 * Flies a circle stage coin outward along a fixed angle. Each unpaused physics step lengthens
 * distance, and CircleStage::PlaceOnCircle turns angle and distance into a position. The stage
 * must therefore set circleStage before the first UpdatePosition.
 */
#include "game/side/circle/CircleCoin.h"

#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/side/circle/CircleStage.h"

namespace game {

void CircleCoin::Fields(engine::FieldVisitor& v) {
  v("angle", angle);
  v("distance", distance);
}

void CircleCoin::PoolCoin() { LevelHub::Instance()->enemiesLogic->PoolCircleCoin(this); }

void CircleCoin::UpdatePosition() { circleStage->PlaceOnCircle(*transform(), angle, distance); }

void CircleCoin::FixedUpdate() {
  if (LevelLogic::IsPaused()) return;
  const LevelHub& hub = *LevelHub::Instance();
  distance += engine::Time::fixedDeltaTime() * hub.SpeedFactor() *
              hub.configLevel->circleParams.enemy_bullet_speed;
  // More than a screen height out the coin is finished, so it is killed and not placed again.
  if (distance > hub.configUI->screenHeight) {
    Kill();
    return;
  }
  UpdatePosition();
}

}  // namespace game
