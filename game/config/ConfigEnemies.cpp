/*
 * Lists the side-stage templates and the preload count for a field visitor, and gives that count a
 * range of 0 to 2000.
 */
#include "game/config/ConfigEnemies.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void ConfigEnemies::Fields(engine::FieldVisitor& v) {
  v("circleEnemyTemplate", circleEnemyTemplate);
  v("circleCoinTemplate", circleCoinTemplate);
  v("dodgeCoinTemplate", dodgeCoinTemplate);
  v("mirrorCoinTemplate", mirrorCoinTemplate);
  v("circleEnemyPreload", circleEnemyPreload);
  v.Range("circleEnemyPreload", circleEnemyPreload, 0, 2000);
}

}  // namespace game
