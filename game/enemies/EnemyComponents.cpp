/*
 * Registers component classes under the string names they are looked up by: the shared enemy
 * classes, then the enemies and coins of the dodge, mirror and circle sides.
 */
#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/enemies/EnemyPiece.h"
#include "game/enemies/MainEnemy.h"
#include "game/side/circle/CircleCoin.h"
#include "game/side/circle/CircleEnemy.h"
#include "game/side/dodge/DodgeCoin.h"
#include "game/side/dodge/DodgeEnemy.h"
#include "game/side/mirror/MirrorCoin.h"
#include "game/side/mirror/MirrorEnemy.h"

namespace game {

void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
  // The string is a key of its own, so renaming the C++ class does not change it; changing the
  // string does.
  registry.Register<EnemyPiece>("EnemyPiece");
  registry.Register<MainEnemy>("MainEnemy");
  registry.Register<EnemiesLogic>("EnemiesLogic");
  registry.Register<DodgeEnemy>("DodgeEnemy");
  registry.Register<DodgeCoin>("DodgeCoin");
  registry.Register<MirrorEnemy>("MirrorEnemy");
  registry.Register<MirrorCoin>("MirrorCoin");
  registry.Register<CircleEnemy>("CircleEnemy");
  registry.Register<CircleCoin>("CircleCoin");
}

}  // namespace game
