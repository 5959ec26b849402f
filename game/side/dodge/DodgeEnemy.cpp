#include "game/side/dodge/DodgeEnemy.h"

#include "engine/data/FieldVisitor.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"

namespace game {

void DodgeEnemy::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("coinPositions", coinPositions);
}

void DodgeEnemy::PoolEnemy() {
  LevelHub* hub = LevelHub::Instance();
  if (hub->enemiesLogic)
    hub->enemiesLogic->PoolDodgeEnemy(this);
  else
    gameObject()->SetActive(false);
}

}  // namespace game
