#include "game/side/circle/CircleEnemy.h"

#include "engine/data/FieldVisitor.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"

namespace game {

void CircleEnemy::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("divisions", divisions);
}

void CircleEnemy::PoolEnemy() {
  LevelHub* hub = LevelHub::Instance();
  if (hub->enemiesLogic)
    hub->enemiesLogic->PoolCircleEnemy(this);
  else
    gameObject()->SetActive(false);
}

}  // namespace game
