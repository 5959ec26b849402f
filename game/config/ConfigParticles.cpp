/*
 * Binds each particle template field to the JSON key of the same name, through whichever visitor
 * the caller passes in.
 */
#include "game/config/ConfigParticles.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void ConfigParticles::Fields(engine::FieldVisitor& v) {
  v("shipHeal", shipHeal);
  v("hit", hit);
  v("destroy", destroy);
  v("shipLoseCoins", shipLoseCoins);
  v("shipGainCoins", shipGainCoins);
  v("runeDestroy", runeDestroy);
  v("bossDestroy", bossDestroy);
  v("bulletReflect", bulletReflect);
  v("bulletAbsorb", bulletAbsorb);
  v("enemyLaserCharged", enemyLaserCharged);
}

}  // namespace game
