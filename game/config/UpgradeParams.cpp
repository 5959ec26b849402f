/*
 * Pairs the coin and shop settings with their stored keys for a visitor. The visitor works on the
 * members themselves, so a reader's values land directly in the record it was called on.
 */
#include "game/config/UpgradeParams.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void UpgradeParams::Fields(engine::FieldVisitor& v) {
  v("coins_perSubLevel", coins_perSubLevel);
  v("coins_lostCoinsOtherStages", coins_lostCoinsOtherStages);
  v("maxHealth_limit", maxHealth_limit);
  v("maxHealth_price", maxHealth_price);
  v("heal_price", heal_price);
  v("maxAmmo_percent", maxAmmo_percent);
  v("maxAmmo_limit", maxAmmo_limit);
  v("maxAmmo_price", maxAmmo_price);
  v("maxShield_percent", maxShield_percent);
  v("maxShield_limit", maxShield_limit);
  v("maxShield_price", maxShield_price);
}

}  // namespace game
