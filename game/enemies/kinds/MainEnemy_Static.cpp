#include "game/enemies/kinds/MainEnemy_Static.h"

namespace game {

void MainEnemy_Static::Shoot() {
  if (!moving) MainEnemy::Shoot();
}

}  // namespace game
