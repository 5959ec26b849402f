/*
 * Reads the shared pattern pacing first, then the dodge stage's own values, through the same
 * visitor.
 */
#include "game/config/DodgeParams.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void DodgeParams::Fields(engine::FieldVisitor& v) {
  PatternPacing::Fields(v);
  v("spawnCoinFrequency", spawnCoinFrequency);
  v("backgroundSpeed", backgroundSpeed);
  v("enemy_obstacle_speed", enemy_obstacle_speed);
}

}  // namespace game
