/*
 * Gates the base Shoot on moving, which it reads but never sets.
 */
#include "game/enemies/kinds/MainEnemy_Static.h"

#include "game/enemies/kinds/KindClass.h"

namespace game {

void MainEnemy_Static::Shoot() {
  if (!moving) MainEnemy::Shoot();
}

ENEMY_KIND_CLASS(MainEnemy_Static)

}  // namespace game
