/*
 * Runs the boss on top of the common enemy step: the base moves it and calls Shoot when the
 * cooldown ends, and this class then advances the spin. The same angle turns both the body and the
 * ring of bullets, and Kill ends the stage.
 */
#include "game/enemies/kinds/MainEnemy_Boss.h"

#include <cmath>
#include <numbers>

#include "game/config/MainParams.h"
#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"
#include "game/main/MainStage.h"

namespace game {

void MainEnemy_Boss::ResetEnemy() {
  MainEnemy::ResetEnemy();
  angle = 0.0f;
}

void MainEnemy_Boss::FixedUpdate() {
  MainEnemy::FixedUpdate();
  // The base step returns early on pause but does not tell its caller, so the spin has to test for
  // itself.
  if (kinds::GamePaused()) return;
  const float step = ScaledFixedDelta() * static_cast<float>(kinds::Params().enemy_boss_spinSpeed);
  angle += step;
  // The angle is kept in radians for cos and sin, while Spin takes degrees.
  kinds::Spin(gameObject(), step * 57.29578f);
}

void MainEnemy_Boss::Shoot() {
  const int n = kinds::Params().enemy_boss_bulletQuantity;
  if (n <= 0) return;
  const glm::vec2 from = Position();
  const float spacing = 2.0f * std::numbers::pi_v<float> / static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    // With n = 4 the bullets leave a quarter turn apart, at angle, angle + 90, + 180 and + 270
    // degrees.
    const float a = static_cast<float>(i) * spacing + angle;
    kinds::Fire(from, {std::cos(a), std::sin(a)}, gameObject(), MainBulletType::ENEMY_BULLET,
                false);
  }
}

bool MainEnemy_Boss::TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) {
  return kinds::FriendlyOnlyHit(*this, damage, contact, source);
}

void MainEnemy_Boss::Kill() {
  // Taken first: going back to the pool must not decide which stage ends.
  MainStage* stage = mainStage;
  MainEnemy::Kill();
  if (stage) stage->ForceEndStage(true);
}

ENEMY_KIND_CLASS(MainEnemy_Boss)

}  // namespace game
