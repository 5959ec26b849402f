#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/config/CircleParams.h"
#include "game/config/DodgeParams.h"
#include "game/config/EnemyData.h"
#include "game/config/EnemyType.h"
#include "game/config/MainParams.h"
#include "game/config/MirrorParams.h"
#include "game/config/RuneParams.h"
#include "game/config/ShipsParams.h"
#include "game/config/StageType.h"
#include "game/config/StyleParams.h"
#include "game/config/UpgradeParams.h"

namespace engine {
class FieldVisitor;
}

namespace game {

// Every balance value of a run (data/config/level.json).
class ConfigLevel {
 public:
  int game_startIntensity = 0;
  int game_intensityPerLevel = 0;
  int game_minIntensity = 0;
  int game_maxIntensity = 0;
  float game_startSpeedFactor = 1.0f;
  float game_endSpeedFactor = 1.0f;
  int game_subLevelsPerLevel = 4;
  std::vector<int> game_expLevels;  // experience to pass each experience level
  float game_invincibleTime = 0.0f;
  std::vector<ShipsParams> shipParams;  // indexed by GlobalData::selectedShip
  UpgradeParams upgradeParams;
  RuneParams runeParams;
  StyleParams styleParams;
  MainParams mainParams;
  DodgeParams dodgeParams;
  MirrorParams mirrorParams;
  CircleParams circleParams;

  void Fields(engine::FieldVisitor& v);

  // A fresh record for the kind, owned by the caller: the obstacles get a default record with
  // their stage's speed; the main kinds a copy of their record in mainParams with the flags
  // and bullet type their kind's code is written for, whatever the designer set. Empty for a
  // value outside EnemyType.
  std::optional<EnemyData> GetEnemyData(EnemyType type) const;
  // The pattern pacing of a stage's params.
  const PatternPacing& Pacing(StageType stage) const;

  // The run code divides by the intensity range, the sublevel count, the ship maxima and the
  // upgrade steps, indexes the experience list and the ship list, and indexes the bullet pools
  // by bullet type; a file that would break any of that stops the load here instead.
  void Validate(const std::string& source) const;
};

}  // namespace game
