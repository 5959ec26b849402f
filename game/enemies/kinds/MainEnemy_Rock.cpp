/*
 * Fires nothing and passes itself with each hit to kinds::FriendlyOnlyHit, which decides what the
 * hit costs.
 */
#include "game/enemies/kinds/MainEnemy_Rock.h"

#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"

namespace game {

void MainEnemy_Rock::Shoot() {}

bool MainEnemy_Rock::TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) {
  return kinds::FriendlyOnlyHit(*this, damage, contact, source);
}

ENEMY_KIND_CLASS(MainEnemy_Rock)

}  // namespace game
