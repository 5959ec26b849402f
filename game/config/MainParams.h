#pragma once

#include <array>
#include <cstddef>

#include "game/config/EnemyData.h"
#include "game/config/EnemyType.h"
#include "game/config/PatternPacing.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// The main stage: pattern pacing, ammo, charge and shield rules, every bullet, the per-kind
// enemy values and the main kinds' balance records (read through ConfigLevel::GetEnemyData).
class MainParams : public PatternPacing {
 public:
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
  // The main kinds' balance records, indexed by EnemyType and stored under each kind's record
  // key (EnemyKinds); the obstacles' slots stay unused.
  std::array<EnemyData, kEnemyTypeCount> enemyRecords;

  EnemyData& Record(EnemyType type) { return enemyRecords[static_cast<size_t>(type)]; }
  const EnemyData& Record(EnemyType type) const { return enemyRecords[static_cast<size_t>(type)]; }

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
