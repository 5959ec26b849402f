/*
 * Lists the bullet templates for a field visitor; the keys repeat the members' spelling, "frienly"
 * and "mainTelerporter" included, and data must match it.
 */
#include "game/config/ConfigBullets.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void ConfigBullets::Fields(engine::FieldVisitor& v) {
  v("enemyBullet", enemyBullet);
  v("enemySmallBullet", enemySmallBullet);
  v("frienlyBullet", frienlyBullet);
  v("frienlySmallBullet", frienlySmallBullet);
  v("mainCharger", mainCharger);
  v("mainTelerporter", mainTelerporter);
  v("mainShip1", mainShip1);
  v("mainShip2", mainShip2);
  v("mainLaser1", mainLaser1);
  v("mainLaser2", mainLaser2);
}

}  // namespace game
