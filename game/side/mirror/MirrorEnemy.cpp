#include "game/side/mirror/MirrorEnemy.h"

#include "engine/data/FieldVisitor.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"

namespace game {

void MirrorEnemy::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("coinPositions", coinPositions);
}

void MirrorEnemy::PoolEnemy() {
  LevelHub* hub = LevelHub::Instance();
  if (hub->enemiesLogic)
    hub->enemiesLogic->PoolMirrorEnemy(this);
  else
    gameObject()->SetActive(false);
}

}  // namespace game
