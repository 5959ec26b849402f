#include "game/config/ConfigLevel.h"

#include <utility>

#include "engine/data/DataError.h"
#include "engine/data/FieldVisitor.h"

namespace game {

void ConfigLevel::Fields(engine::FieldVisitor& v) {
  v("game_startIntensity", game_startIntensity);
  v("game_intensityPerLevel", game_intensityPerLevel);
  v("game_minIntensity", game_minIntensity);
  v("game_maxIntensity", game_maxIntensity);
  v("game_startSpeedFactor", game_startSpeedFactor);
  v("game_endSpeedFactor", game_endSpeedFactor);
  v("game_subLevelsPerLevel", game_subLevelsPerLevel);
  v("game_expLevels", game_expLevels);
  v("game_invincibleTime", game_invincibleTime);
  v("shipParams", shipParams);
  v("upgradeParams", upgradeParams);
  v("runeParams", runeParams);
  v("styleParams", styleParams);
  v("mainParams", mainParams);
  v("dodgeParams", dodgeParams);
  v("mirrorParams", mirrorParams);
  v("circleParams", circleParams);
}

namespace {
EnemyData WithSpeed(float speed) {
  EnemyData d;
  d.speed = speed;
  return d;
}

EnemyData Forced(const EnemyData& source, bool prop, bool persistent) {
  EnemyData d = source.CopyData();
  if (prop) d.isProp = true;
  if (persistent) d.isPersistent = true;
  return d;
}

EnemyData Shooting(const EnemyData& source, MainBulletType bullet, bool prop = false,
                   bool persistent = false) {
  EnemyData d = Forced(source, prop, persistent);
  d.bulletType = bullet;
  return d;
}
}  // namespace

std::optional<EnemyData> ConfigLevel::GetEnemyData(EnemyType type) const {
  const MainParams& m = mainParams;
  switch (type) {
    case EnemyType::CIRCLE_OBSTACLE:
      return WithSpeed(circleParams.enemy_bullet_speed);
    case EnemyType::DODGE_OBSTACLE:
      return WithSpeed(dodgeParams.enemy_obstacle_speed);
    case EnemyType::MIRROR_OBSTACLE:
      return WithSpeed(mirrorParams.enemy_obstacle_speed);
    case EnemyType::MAIN_CANNON:
      return Forced(m.enemy_cannon_data, true, false);
    case EnemyType::MAIN_CATAPULT:
      return Shooting(m.enemy_catapult_data, MainBulletType::ENEMY_BULLET);
    case EnemyType::MAIN_CHARGER:
      return Shooting(m.enemy_charger_data, MainBulletType::CHARGER);
    case EnemyType::MAIN_FIELDDOWN:
      return Forced(m.enemy_fieldDown_data, true, false);
    case EnemyType::MAIN_FIELDUP:
      return Forced(m.enemy_fieldUp_data, true, false);
    case EnemyType::MAIN_HEAVY:
      return Shooting(m.enemy_heavy_data, MainBulletType::ENEMY_BULLET_SMALL);
    case EnemyType::MAIN_LIGHT:
      return Shooting(m.enemy_light_data, MainBulletType::ENEMY_BULLET_SMALL);
    case EnemyType::MAIN_MEDIUM:
      return Shooting(m.enemy_medium_data, MainBulletType::ENEMY_BULLET_SMALL);
    case EnemyType::MAIN_PORTAL:
      return Forced(m.enemy_portal_data, true, false);
    case EnemyType::MAIN_REFLECTOR:
      return Shooting(m.enemy_reflector_data, MainBulletType::ENEMY_BULLET_SMALL);
    case EnemyType::MAIN_ROCK:
      return Forced(m.enemy_rock_data, true, false);
    case EnemyType::MAIN_RUBBER:
      return Forced(m.enemy_rubber_data, true, false);
    case EnemyType::MAIN_RUNE:
      return Forced(m.enemy_rune_data, true, true);
    case EnemyType::MAIN_SCOUT:
      return m.enemy_scout_data.CopyData();
    case EnemyType::MAIN_SPINNER:
      return Shooting(m.enemy_spinner_data, MainBulletType::ENEMY_BULLET);
    case EnemyType::MAIN_SPLITTER:
      return Forced(m.enemy_splitter_data, true, false);
    case EnemyType::MAIN_STAR:
      return Shooting(m.enemy_star_data, MainBulletType::ENEMY_BULLET_SMALL, true);
    case EnemyType::MAIN_STATIC:
      return Shooting(m.enemy_static_data, MainBulletType::ENEMY_BULLET);
    case EnemyType::MAIN_TELEPORTER:
      return Shooting(m.enemy_teleporter_data, MainBulletType::TELEPORTER);
    case EnemyType::MAIN_WALL:
      return Forced(m.enemy_wall_data, true, false);
    case EnemyType::MAIN_BOSS:
      return Shooting(m.enemy_boss_data, MainBulletType::ENEMY_BULLET, true, true);
  }
  return std::nullopt;
}

namespace {
void Require(bool ok, const std::string& source, const std::string& pointer,
             const std::string& problem) {
  if (!ok) throw engine::DataError(source, pointer, problem);
}
}  // namespace

void ConfigLevel::Validate(const std::string& source) const {
  Require(game_maxIntensity > game_minIntensity, source, "/game_maxIntensity",
          "must be greater than game_minIntensity (" + std::to_string(game_minIntensity) + ")");
  // The wave logic fixes sublevel 3 as the rune sublevel; any other count breaks the level.
  Require(game_subLevelsPerLevel == 4, source, "/game_subLevelsPerLevel", "must be 4");
  Require(!game_expLevels.empty(), source, "/game_expLevels",
          "needs at least one experience level");
  for (size_t i = 0; i < game_expLevels.size(); ++i)
    Require(game_expLevels[i] > 0, source, "/game_expLevels/" + std::to_string(i),
            "must be above 0");
  Require(!shipParams.empty(), source, "/shipParams", "needs at least one ship");
  for (size_t i = 0; i < shipParams.size(); ++i) {
    const ShipsParams& s = shipParams[i];
    std::string at = "/shipParams/" + std::to_string(i);
    Require(s.startHealth > 0, source, at + "/startHealth", "must be above 0");
    Require(s.startShield > 0, source, at + "/startShield", "must be above 0");
    Require(s.startAmmo > 0, source, at + "/startAmmo", "must be above 0");
  }
  Require(upgradeParams.maxAmmo_percent > 0, source, "/upgradeParams/maxAmmo_percent",
          "must be above 0");
  Require(upgradeParams.maxShield_percent > 0, source, "/upgradeParams/maxShield_percent",
          "must be above 0");

  // The bullet pools keep one stack per type, so a record naming no type would shoot nothing
  // the pools have.
  const MainParams& m = mainParams;
  const std::pair<const char*, const EnemyData*> records[] = {
      {"enemy_scout_data", &m.enemy_scout_data},
      {"enemy_light_data", &m.enemy_light_data},
      {"enemy_medium_data", &m.enemy_medium_data},
      {"enemy_teleporter_data", &m.enemy_teleporter_data},
      {"enemy_reflector_data", &m.enemy_reflector_data},
      {"enemy_spinner_data", &m.enemy_spinner_data},
      {"enemy_heavy_data", &m.enemy_heavy_data},
      {"enemy_static_data", &m.enemy_static_data},
      {"enemy_catapult_data", &m.enemy_catapult_data},
      {"enemy_charger_data", &m.enemy_charger_data},
      {"enemy_cannon_data", &m.enemy_cannon_data},
      {"enemy_splitter_data", &m.enemy_splitter_data},
      {"enemy_portal_data", &m.enemy_portal_data},
      {"enemy_rune_data", &m.enemy_rune_data},
      {"enemy_boss_data", &m.enemy_boss_data},
      {"enemy_fieldUp_data", &m.enemy_fieldUp_data},
      {"enemy_fieldDown_data", &m.enemy_fieldDown_data},
      {"enemy_rock_data", &m.enemy_rock_data},
      {"enemy_wall_data", &m.enemy_wall_data},
      {"enemy_star_data", &m.enemy_star_data},
      {"enemy_rubber_data", &m.enemy_rubber_data},
  };
  for (const auto& [name, data] : records) {
    int type = static_cast<int>(data->bulletType);
    Require(type >= 0 && type < kMainBulletTypeCount, source,
            std::string("/mainParams/") + name + "/bulletType",
            "expected a bullet type from 0 to " + std::to_string(kMainBulletTypeCount - 1));
  }

  // The rune panel shows the icon and the description of whichever rune it draws; one left
  // unnamed would come up as a blank page.
  const RuneParams& r = runeParams;
  const std::pair<const char*, const engine::AssetRefBase*> runeLooks[] = {
      {"doubleReflect_icon", &r.doubleReflect_icon},
      {"doubleReflect_description", &r.doubleReflect_description},
      {"doubleHit_icon", &r.doubleHit_icon},
      {"doubleHit_description", &r.doubleHit_description},
      {"absorbAmmo_icon", &r.absorbAmmo_icon},
      {"absorbAmmo_description", &r.absorbAmmo_description},
      {"enemiesExplode_icon", &r.enemiesExplode_icon},
      {"enemiesExplode_description", &r.enemiesExplode_description},
      {"halfChargeTime_icon", &r.halfChargeTime_icon},
      {"halfChargeTime_description", &r.halfChargeTime_description},
      {"heal_icon", &r.heal_icon},
      {"heal_description", &r.heal_description},
      {"maxHealth_icon", &r.maxHealth_icon},
      {"maxHealth_description", &r.maxHealth_description},
      {"maxAmmoShield_icon", &r.maxAmmoShield_icon},
      {"maxAmmoShield_description", &r.maxAmmoShield_description},
      {"spawnBullets_icon", &r.spawnBullets_icon},
      {"spawnBullets_description", &r.spawnBullets_description},
      {"extraShield_icon", &r.extraShield_icon},
      {"extraShield_description", &r.extraShield_description},
  };
  for (const auto& [name, ref] : runeLooks)
    Require(!ref->name().empty(), source, std::string("/runeParams/") + name,
            std::string("must name a ") + ref->kind());
}

}  // namespace game
