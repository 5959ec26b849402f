/*
 * Runs one obstacle of a ring from spawn to pool. ResetEnemy puts it back at the centre, each
 * unpaused physics step moves it outward by its own speed, and CircleStage::PlaceOnCircle turns
 * angle and distance into a position. Past one screen height it is killed.
 */
#include "game/side/circle/CircleEnemy.h"

#include "base/extensions/BaseExtensions.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/side/circle/CircleStage.h"

namespace game {

namespace {

constexpr float kSpin = 90.0f;  // degrees per second about itself

}  // namespace

void CircleEnemy::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("divisions", divisions);
}

void CircleEnemy::ResetEnemy() {
  EnemyBase::ResetEnemy();
  distance_ = 0.0f;
  // The angle is cleared too, so a spawner has to set it after this call.
  angle = 0.0f;
}

void CircleEnemy::PoolEnemy() { LevelHub::Instance()->enemiesLogic->PoolCircleEnemy(this); }

void CircleEnemy::SetScale(int value) {
  const float r = engine::Random::value();
  // Value 20 with a draw of 0.5 gives 1 + 0.2 * 0.5 = 1.1 times the size.
  const float s = 1.0f + (r * static_cast<float>(value) / 50.0f) * 0.5f;
  base::BaseExtensions::SetLocalScaleXY(*transform(), s, s);
}

void CircleEnemy::UpdatePosition() { circleStage->PlaceOnCircle(*transform(), angle, distance_); }

void CircleEnemy::FixedUpdate() {
  if (LevelLogic::IsPaused()) return;
  const LevelHub& hub = *LevelHub::Instance();
  const float dt = engine::Time::fixedDeltaTime() * hub.SpeedFactor();
  distance_ += dt * enemyData.speed;
  if (distance_ > hub.configUI->screenHeight) {
    Kill();
    return;
  }
  UpdatePosition();
  // Only this step's share of the turn is passed, not a total angle.
  base::BaseExtensions::SetLocalRotationZ(*transform(), rotateLeft ? dt * kSpin : -dt * kSpin,
                                          true);
}

}  // namespace game
