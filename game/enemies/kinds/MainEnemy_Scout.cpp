#include "game/enemies/kinds/MainEnemy_Scout.h"

#include "game/enemies/kinds/KindClass.h"

namespace game {

// The scout only watches: it flies its path and never fires.
void MainEnemy_Scout::Shoot() {}

ENEMY_KIND_CLASS(MainEnemy_Scout)

}  // namespace game
