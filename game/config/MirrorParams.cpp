/*
 * Reads the shared pattern pacing through the base class, then the mirror stage's own values, with
 * the same visitor.
 */
#include "game/config/MirrorParams.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void MirrorParams::Fields(engine::FieldVisitor& v) {
  PatternPacing::Fields(v);
  v("spawnCoinFrequency", spawnCoinFrequency);
  v("backgroundSpeed", backgroundSpeed);
  v("expandSpeed", expandSpeed);
  v("maxDistance", maxDistance);
  v("enemy_obstacle_speed", enemy_obstacle_speed);
}

}  // namespace game
