#include "game/enemies/kinds/MainEnemy_Wall.h"

#include "game/enemies/kinds/KindRules.h"

namespace game {

void MainEnemy_Wall::Shoot() {}

bool MainEnemy_Wall::TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) {
  return kinds::FriendlyOnlyHit(*this, damage, contact, source);
}

}  // namespace game
