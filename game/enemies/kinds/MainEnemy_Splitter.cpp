/*
 * Replaces a ship bullet that hits it with two of the same type, flying in opposite directions
 * from the barrel rather than from the point of impact. Other hits return false, and none costs
 * health.
 */
#include "game/enemies/kinds/MainEnemy_Splitter.h"

#include <cmath>

#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"
#include "game/main/MainBullet.h"

namespace game {

void MainEnemy_Splitter::Shoot() {}

bool MainEnemy_Splitter::TakeDamage(int /*damage*/, EnemyPiece* /*contact*/,
                                    engine::GameObject* source) {
  const MainBullet* bullet = kinds::BulletOf(source);
  if (!bullet || !MainBullet::IsShip(bullet->type)) return false;
  const glm::vec2 d = bullet->direction;
  // The halves leave at right angles to the incoming flight.
  const bool sideways = std::abs(d.x) > std::abs(d.y);
  // Directions snap to an axis: (0.8, 0.6) gives (0, 1) and (0, -1), while an exact diagonal
  // counts as vertical and splits along x.
  const glm::vec2 first = sideways ? glm::vec2(0.0f, 1.0f) : glm::vec2(1.0f, 0.0f);
  const glm::vec2 from = BarrelPosition();
  kinds::Fire(from, first, gameObject(), bullet->type, false);
  kinds::Fire(from, -first, gameObject(), bullet->type, false);
  return true;
}

ENEMY_KIND_CLASS(MainEnemy_Splitter)

}  // namespace game
