/*
 * Pairs each setting of one ship with its stored key, so that a visitor can fill or walk the whole
 * record.
 */
#include "game/config/ShipsParams.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void ShipsParams::Fields(engine::FieldVisitor& v) {
  v("icon", icon);
  v("backColor", backColor);
  v("healthySprite", healthySprite);
  v("damagedSprite", damagedSprite);
  v("veryDamagedSprite", veryDamagedSprite);
  v("expLevelNeeded", expLevelNeeded);
  v("startHealth", startHealth);
  v("startShield", startShield);
  v("startAmmo", startAmmo);
}

}  // namespace game
