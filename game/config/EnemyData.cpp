/*
 * Binds one enemy kind's balance values to their JSON keys; MainParams visits such a record for
 * each main kind.
 */
#include "game/config/EnemyData.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void EnemyData::Fields(engine::FieldVisitor& v) {
  v("difficulty", difficulty);
  v("minIntensity", minIntensity);
  v("maxIntensity", maxIntensity);
  v("health", health);
  v("coins", coins);
  v("speed", speed);
  v("shotCooldown", shotCooldown);
  v("isProp", isProp);
  v("isPersistent", isPersistent);
  v("bulletType", bulletType);
}

}  // namespace game
