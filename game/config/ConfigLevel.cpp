/*
 * Holds the game's balance data together: lists it for a field visitor, answers lookups by enemy
 * and stage type, and checks it. GetEnemyData joins an enemy's record with the fixed traits of its
 * kind, and Pacing picks the settings of a stage. Validate throws a DataError at the first broken
 * rule, naming the source and the path of the value, so later problems show only once the earlier
 * ones are mended.
 */
#include "game/config/ConfigLevel.h"

#include <utility>

#include "engine/data/DataError.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/EnemyKinds.h"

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

// Gives nothing for a type that has no kind. The result is a separate value, so a caller may
// change it without touching the configuration.
std::optional<EnemyData> ConfigLevel::GetEnemyData(EnemyType type) const {
  const EnemyKind* kind = FindEnemyKind(type);
  if (!kind) return std::nullopt;
  // Obstacles take only their speed from the configuration, through the kind's function;
  // everything else keeps EnemyData's defaults and no main-stage record is read.
  if (kind->obstacleSpeed) {
    EnemyData d;
    d.speed = kind->obstacleSpeed(*this);
    return d;
  }
  EnemyData d = mainParams.Record(type).CopyData();
  // The kind can switch these flags on but never off, so a true value in the record stays. A
  // bullet type set by the kind replaces the record's.
  if (kind->prop) d.isProp = true;
  if (kind->persistent) d.isPersistent = true;
  if (kind->bullet) d.bulletType = *kind->bullet;
  return d;
}

// The reference points into this object and is valid only as long as it lives.
const PatternPacing& ConfigLevel::Pacing(StageType stage) const {
  switch (stage) {
    case StageType::DODGE:
      return dodgeParams;
    case StageType::MIRROR:
      return mirrorParams;
    case StageType::CIRCLE:
      return circleParams;
    // The main stage shares the return below the switch, which also covers a value outside the
    // enumerators.
    case StageType::MAIN:
      break;
  }
  return mainParams;
}

namespace {
// Callers build the path and message before the call, even when the check passes, so those
// expressions must be valid in both cases.
void Require(bool ok, const std::string& source, const std::string& pointer,
             const std::string& problem) {
  if (!ok) throw engine::DataError(source, pointer, problem);
}
}  // namespace

void ConfigLevel::Validate(const std::string& source) const {
  // Equal bounds are refused too: the maximum has to be strictly greater.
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
    // Indexes in paths count from 0, so a bad health on the second ship is reported at
    // /shipParams/1/startHealth.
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
  for (const EnemyKind& kind : EnemyKinds()) {
    // Kinds without a record key have no entry under mainParams to check.
    if (!kind.recordKey) continue;
    // Compared as an integer because the enum may hold a number that matches no enumerator. This
    // checks the record's own type, even where GetEnemyData would replace it with the kind's.
    int type = static_cast<int>(mainParams.Record(kind.type).bulletType);
    Require(type >= 0 && type < kMainBulletTypeCount, source,
            std::string("/mainParams/") + kind.recordKey + "/bulletType",
            "expected a bullet type from 0 to " + std::to_string(kMainBulletTypeCount - 1));
  }

  // The rune panel shows the icon and the description of whichever rune it draws; one left
  // unnamed would come up as a blank page.
  const RuneParams& r = runeParams;
  // Base-class pointers let icons and descriptions share one table, and each reference's kind()
  // completes the message. A new rune needs its two rows here to be checked.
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
  // Only an empty name is refused; whether an asset of that name exists is not checked here.
  for (const auto& [name, ref] : runeLooks)
    Require(!ref->name().empty(), source, std::string("/runeParams/") + name,
            std::string("must name a ") + ref->kind());
}

}  // namespace game
