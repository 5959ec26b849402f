/*
 * Reads the main stage's values, then the balance record of each main kind. The stage values are
 * listed by hand, while the records follow the table of kinds, so a new MAIN_KIND line brings its
 * record along without a change here.
 */
#include "game/config/MainParams.h"

#include "engine/data/FieldVisitor.h"
#include "game/config/EnemyKinds.h"

namespace game {

void MainParams::Fields(engine::FieldVisitor& v) {
  // Without this call the pacing fields would keep their defaults, and strict reading would reject
  // their keys as unknown.
  PatternPacing::Fields(v);
  v("backgroundSpeed", backgroundSpeed);
  v("shotChargeMaxTime", shotChargeMaxTime);
  v("ammoPerShot", ammoPerShot);
  v("ammoRechargeRate", ammoRechargeRate);
  v("ammoRechargeCooldown", ammoRechargeCooldown);
  v("shieldDrainRate", shieldDrainRate);
  v("shieldRechargeRate", shieldRechargeRate);
  v("shieldRechargeCooldown", shieldRechargeCooldown);
  v("enemyLoops_medium", enemyLoops_medium);
  v("enemyLoops_large", enemyLoops_large);
  v("bullet_enemy_damage", bullet_enemy_damage);
  v("bullet_enemy_speed", bullet_enemy_speed);
  v("bullet_enemySmall_damage", bullet_enemySmall_damage);
  v("bullet_enemySmall_speed", bullet_enemySmall_speed);
  v("bullet_friendly_damage", bullet_friendly_damage);
  v("bullet_friendly_speed", bullet_friendly_speed);
  v("bullet_friendlySmall_damage", bullet_friendlySmall_damage);
  v("bullet_friendlySmall_speed", bullet_friendlySmall_speed);
  // The charger and both lasers have a damage but no speed here, so strict reading refuses a speed
  // key for them.
  v("bullet_charger_damage", bullet_charger_damage);
  v("bullet_teleporter_damage", bullet_teleporter_damage);
  v("bullet_teleporter_speed", bullet_teleporter_speed);
  v("bullet_ship1_damage", bullet_ship1_damage);
  v("bullet_ship1_speed", bullet_ship1_speed);
  v("bullet_ship2_damage", bullet_ship2_damage);
  v("bullet_ship2_speed", bullet_ship2_speed);
  v("bullet_laser1_damage", bullet_laser1_damage);
  v("bullet_laser2_damage", bullet_laser2_damage);
  v("enemy_reflector_shieldCooldown", enemy_reflector_shieldCooldown);
  v("enemy_reflector_shieldDuration", enemy_reflector_shieldDuration);
  v("enemy_teleporter_warpCooldown", enemy_teleporter_warpCooldown);
  v("enemy_teleporter_warpTime", enemy_teleporter_warpTime);
  v("enemy_cannon_barrelSpeed", enemy_cannon_barrelSpeed);
  v("enemy_cannon_minAngle", enemy_cannon_minAngle);
  v("enemy_cannon_maxAngle", enemy_cannon_maxAngle);
  v("enemy_boss_spinSpeed", enemy_boss_spinSpeed);
  v("enemy_boss_bulletQuantity", enemy_boss_bulletQuantity);
  v("enemy_fieldUp_speedModifier", enemy_fieldUp_speedModifier);
  v("enemy_fieldDown_speedModifier", enemy_fieldDown_speedModifier);
  v("enemy_star_divisions", enemy_star_divisions);
  // Side kinds have no record key, so their slots are skipped. MAIN_CANNON has the value 3, so the
  // JSON object under "enemy_cannon_data" fills enemyRecords[3]. The key is the text of the list's
  // record column: renaming it there means renaming it in the level file too.
  for (const EnemyKind& kind : EnemyKinds())
    if (kind.recordKey) v(kind.recordKey, Record(kind.type));
}

}  // namespace game
