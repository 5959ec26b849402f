/*
 * Passes each sound element to a field visitor under a key equal to its member's name, so data
 * addresses a sound by that name.
 */
#include "game/config/ConfigAudio.h"

#include "engine/data/FieldVisitor.h"

namespace game {

// The list is written by hand: a new sound needs both a member in the class and a line here, or
// visitors never see it. The keys are part of the data format, so renaming a member means keeping
// its old string or changing the data with it.
void ConfigAudio::Fields(engine::FieldVisitor& v) {
  v("songMainStage", songMainStage);
  v("songOtherStage", songOtherStage);
  v("bulletEnemy", bulletEnemy);
  v("bulletMainShip", bulletMainShip);
  v("bulletMainLaser", bulletMainLaser);
  v("enemyBounce", enemyBounce);
  v("enemyDestroy", enemyDestroy);
  v("enemyDestroyRune", enemyDestroyRune);
  v("enemyHit", enemyHit);
  v("enemyHitWall", enemyHitWall);
  v("enemyHitMetal", enemyHitMetal);
  v("enemyReflect", enemyReflect);
  v("enemyLaserCharged", enemyLaserCharged);
  v("shipCharge", shipCharge);
  v("shipDestroy", shipDestroy);
  v("shipHeal", shipHeal);
  v("shipHit", shipHit);
  v("shipLoseCoins", shipLoseCoins);
  v("shipGainCoins", shipGainCoins);
  v("shipShield", shipShield);
  v("shipShieldAbsorb", shipShieldAbsorb);
  v("shipShieldReflect", shipShieldReflect);
  v("shipExtraShieldHit", shipExtraShieldHit);
  v("shipExtraShieldRecharged", shipExtraShieldRecharged);
  v("shipCircleMove", shipCircleMove);
  v("shipDodgeMove", shipDodgeMove);
  v("shipNotEnoughShield", shipNotEnoughShield);
  v("shipNotEnoughAmmo", shipNotEnoughAmmo);
  v("stageSwitch", stageSwitch);
  v("victory", victory);
  v("gameOver", gameOver);
  v("buttonPress", buttonPress);
  v("selectRune", selectRune);
  v("shopBuy", shopBuy);
  v("notEnoughCoins", notEnoughCoins);
}

}  // namespace game
