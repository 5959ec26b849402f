#pragma once

#include "game/config/EnemyData.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// The main stage: pattern pacing, ammo, charge and shield rules, every bullet, the per-kind
// enemy values and the 21 balance records (read through ConfigLevel::GetEnemyData).
class MainParams {
 public:
  int minPatternCount = 0;
  int maxPatternCount = 0;
  bool waitForEnemiesToStarPattern = false;  // the next pattern waits until the field is clear
  float waitTimeAfterEachPattern = 0.0f;     // seconds
  float backgroundSpeed = 0.0f;
  float shotChargeMaxTime = 0.0f;       // seconds
  float ammoPerShot = 0.0f;             // also the charge drain per second
  float ammoRechargeRate = 0.0f;        // fraction of the maximum per second
  float ammoRechargeCooldown = 0.0f;    // seconds
  float shieldDrainRate = 0.0f;         // per second
  float shieldRechargeRate = 0.0f;      // fraction of the maximum per second
  float shieldRechargeCooldown = 0.0f;  // seconds
  int enemyLoops_medium = 0;
  int enemyLoops_large = 0;
  int bullet_enemy_damage = 0;
  float bullet_enemy_speed = 0.0f;
  int bullet_enemySmall_damage = 0;
  float bullet_enemySmall_speed = 0.0f;
  int bullet_friendly_damage = 0;
  float bullet_friendly_speed = 0.0f;
  int bullet_friendlySmall_damage = 0;
  float bullet_friendlySmall_speed = 0.0f;
  int bullet_charger_damage = 0;
  int bullet_teleporter_damage = 0;
  float bullet_teleporter_speed = 0.0f;
  int bullet_ship1_damage = 0;
  float bullet_ship1_speed = 0.0f;
  int bullet_ship2_damage = 0;
  float bullet_ship2_speed = 0.0f;
  int bullet_laser1_damage = 0;
  int bullet_laser2_damage = 0;
  int enemy_reflector_shieldCooldown = 0;  // seconds
  int enemy_reflector_shieldDuration = 0;  // seconds
  int enemy_teleporter_warpCooldown = 0;   // seconds
  float enemy_teleporter_warpTime = 0.0f;  // seconds
  float enemy_cannon_barrelSpeed = 0.0f;   // degrees per second
  float enemy_cannon_minAngle = 0.0f;      // degrees
  float enemy_cannon_maxAngle = 0.0f;      // degrees
  int enemy_boss_spinSpeed = 0;            // radians per second
  int enemy_boss_bulletQuantity = 0;
  float enemy_fieldUp_speedModifier = 0.0f;
  float enemy_fieldDown_speedModifier = 0.0f;
  float enemy_star_divisions = 0.0f;
  EnemyData enemy_scout_data;
  EnemyData enemy_light_data;
  EnemyData enemy_medium_data;
  EnemyData enemy_teleporter_data;
  EnemyData enemy_reflector_data;
  EnemyData enemy_spinner_data;
  EnemyData enemy_heavy_data;
  EnemyData enemy_static_data;
  EnemyData enemy_catapult_data;
  EnemyData enemy_charger_data;
  EnemyData enemy_cannon_data;
  EnemyData enemy_splitter_data;
  EnemyData enemy_portal_data;
  EnemyData enemy_rune_data;
  EnemyData enemy_boss_data;
  EnemyData enemy_fieldUp_data;
  EnemyData enemy_fieldDown_data;
  EnemyData enemy_rock_data;
  EnemyData enemy_wall_data;
  EnemyData enemy_star_data;
  EnemyData enemy_rubber_data;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
