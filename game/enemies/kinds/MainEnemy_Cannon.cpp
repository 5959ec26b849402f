/*
 * Sweeps the cannon between two configured angles and turns each ship bullet that hits it into a
 * new shot. The cooldown never fires it; shots come from TakeDamage, which uses the angle the last
 * step left behind.
 */
#include "game/enemies/kinds/MainEnemy_Cannon.h"

#include <cmath>
#include <numbers>

#include "game/config/MainParams.h"
#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"
#include "game/main/MainBullet.h"

namespace game {

void MainEnemy_Cannon::FixedUpdate() {
  MainEnemy::FixedUpdate();
  if (kinds::GamePaused()) return;
  const MainParams& params = kinds::Params();
  const float step = ScaledFixedDelta() * params.enemy_cannon_barrelSpeed;
  if (toLeft) {
    currentAngle -= step;
    // An overshoot is cut back to the limit before turning round: with a minimum of -45, a step
    // from -44 to -46 ends at -45 and the next one goes up.
    if (currentAngle < params.enemy_cannon_minAngle) {
      currentAngle = params.enemy_cannon_minAngle;
      toLeft = false;
    }
  } else {
    currentAngle += step;
    if (currentAngle > params.enemy_cannon_maxAngle) {
      currentAngle = params.enemy_cannon_maxAngle;
      toLeft = true;
    }
  }
  const glm::vec3 e = transform()->localEulerAngles();
  // Set after the base step, so the sweep replaces whatever LookAt did to Z.
  transform()->SetLocalEulerAngles({e.x, e.y, currentAngle});
}

void MainEnemy_Cannon::Shoot() {}

bool MainEnemy_Cannon::TakeDamage(int /*damage*/, EnemyPiece* /*contact*/,
                                  engine::GameObject* source) {
  const MainBullet* bullet = kinds::BulletOf(source);
  if (!bullet || !MainBullet::IsShip(bullet->type)) return false;
  // Out along the barrel's up axis; as the shooter, the cannon cannot catch it again.
  const float b =
      currentAngle * std::numbers::pi_v<float> / 180.0f + std::numbers::pi_v<float> / 2.0f;
  // At currentAngle 0, b is 90 degrees and the shot goes straight up. The bullet keeps its type.
  kinds::Fire(BarrelPosition(), {std::cos(b), std::sin(b)}, gameObject(), bullet->type, false);
  return true;
}

ENEMY_KIND_CLASS(MainEnemy_Cannon)

}  // namespace game
