/*
 * Lists the circle stage's settings for a field visitor, after the pacing fields that its base
 * class lists itself.
 */
#include "game/config/CircleParams.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void CircleParams::Fields(engine::FieldVisitor& v) {
  PatternPacing::Fields(v);
  v("backgroundSpeed", backgroundSpeed);
  v("rotateSpeed", rotateSpeed);
  v("barrelRotateSpeed", barrelRotateSpeed);
  v("spawnCoinFrequency", spawnCoinFrequency);
  v("enemy_bullet_speed", enemy_bullet_speed);
}

}  // namespace game
