#include "game/config/ConfigEnemies.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void ConfigEnemies::Fields(engine::FieldVisitor& v) {
  v("circleEnemyTemplate", circleEnemyTemplate);
  v("circleCoinTemplate", circleCoinTemplate);
  v("dodgeCoinTemplate", dodgeCoinTemplate);
  v("mirrorCoinTemplate", mirrorCoinTemplate);
}

}  // namespace game
