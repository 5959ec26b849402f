#include "game/enemies/kinds/MainEnemy_Scout.h"

namespace game {

// The scout only watches: it flies its path and never fires.
void MainEnemy_Scout::Shoot() {}

}  // namespace game
