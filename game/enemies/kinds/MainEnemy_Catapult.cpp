/*
 * Replaces the single aimed shot with three at once, one at the ship and one 30 degrees to either
 * side.
 */
#include "game/enemies/kinds/MainEnemy_Catapult.h"

#include <cmath>
#include <numbers>

#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"

namespace game {

void MainEnemy_Catapult::Shoot() {
  // The cooldown was already restarted by the caller, so a volley skipped here waits a full
  // cooldown for its next chance.
  if (moving) return;
  const glm::vec2 from = BarrelPosition();
  const glm::vec2 d = AimDirection();
  const float a = std::atan2(d.y, d.x);
  constexpr float kSpread = std::numbers::pi_v<float> / 6.0f;
  // Only the middle bullet asks for sound, so it plays once per volley.
  kinds::Fire(from, d, gameObject(), enemyData.bulletType, true);
  kinds::Fire(from, {std::cos(a + kSpread), std::sin(a + kSpread)}, gameObject(),
              enemyData.bulletType, false);
  kinds::Fire(from, {std::cos(a - kSpread), std::sin(a - kSpread)}, gameObject(),
              enemyData.bulletType, false);
}

ENEMY_KIND_CLASS(MainEnemy_Catapult)

}  // namespace game
