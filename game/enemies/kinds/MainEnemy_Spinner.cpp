#include "game/enemies/kinds/MainEnemy_Spinner.h"

#include <cmath>
#include <numbers>

#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"

namespace game {

void MainEnemy_Spinner::Shoot() {
  const glm::vec2 from = BarrelPosition();
  const glm::vec2 d = AimDirection();
  const float a = std::atan2(d.y, d.x);
  constexpr float kWide = std::numbers::pi_v<float> / 4.0f;
  constexpr float kNarrow = std::numbers::pi_v<float> / 8.0f;
  kinds::Fire(from, d, gameObject(), enemyData.bulletType, true);
  // Each side shot mixes two angles, so its direction is not of unit length: the side bullets
  // fly at their own speeds, which changes with the aim.
  kinds::Fire(from, {std::cos(a + kWide), std::sin(a + kNarrow)}, gameObject(),
              enemyData.bulletType, false);
  kinds::Fire(from, {std::cos(a - kWide), std::sin(a - kNarrow)}, gameObject(),
              enemyData.bulletType, false);
}

ENEMY_KIND_CLASS(MainEnemy_Spinner)

}  // namespace game
