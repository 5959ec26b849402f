/*
 * Ties each rune setting to the key it is stored under by handing the visitor one key and one
 * member at a time. The visitor decides what to do with the pair; a JSON reader, for instance,
 * fills the member from the value under that key. The key strings belong to the stored data, so a
 * member can be renamed alone, while a changed key needs the data changed with it.
 */
#include "game/config/RuneParams.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void RuneParams::Fields(engine::FieldVisitor& v) {
  v("doubleReflect_icon", doubleReflect_icon);
  v("doubleReflect_description", doubleReflect_description);
  v("doubleHit_icon", doubleHit_icon);
  v("doubleHit_description", doubleHit_description);
  v("absorbAmmo_icon", absorbAmmo_icon);
  v("absorbAmmo_description", absorbAmmo_description);
  v("absorbAmmo_percent", absorbAmmo_percent);
  v("enemiesExplode_icon", enemiesExplode_icon);
  v("enemiesExplode_description", enemiesExplode_description);
  v("enemiesExplode_bulletCount", enemiesExplode_bulletCount);
  v("halfChargeTime_icon", halfChargeTime_icon);
  v("halfChargeTime_description", halfChargeTime_description);
  v("heal_icon", heal_icon);
  v("heal_description", heal_description);
  v("maxHealth_icon", maxHealth_icon);
  v("maxHealth_description", maxHealth_description);
  v("maxAmmoShield_icon", maxAmmoShield_icon);
  v("maxAmmoShield_description", maxAmmoShield_description);
  v("spawnBullets_icon", spawnBullets_icon);
  v("spawnBullets_description", spawnBullets_description);
  v("spanwBullets_bulletCount", spawnBullets_bulletCount);  // the stored key keeps its spelling
  v("extraShield_icon", extraShield_icon);
  v("extraShield_description", extraShield_description);
  v("extraShield_cooldown", extraShield_cooldown);
}

}  // namespace game
