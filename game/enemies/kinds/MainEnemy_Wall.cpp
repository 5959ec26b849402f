/*
 * Has an empty Shoot and leaves the outcome of each hit to kinds::FriendlyOnlyHit, handing itself
 * over as the target.
 */
#include "game/enemies/kinds/MainEnemy_Wall.h"

#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"

namespace game {

void MainEnemy_Wall::Shoot() {}

bool MainEnemy_Wall::TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) {
  return kinds::FriendlyOnlyHit(*this, damage, contact, source);
}

ENEMY_KIND_CLASS(MainEnemy_Wall)

}  // namespace game
