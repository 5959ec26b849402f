/*
 * Derives a run's difficulty from its position and keeps its coins and ship resources in range.
 * UpdateIntensity turns level and sublevel into an intensity, and that into a speed factor; the
 * percent getters correct the stored value as they read it.
 */
#include "game/flow/MatchData.h"

#include <algorithm>
#include <cmath>

#include "game/config/ConfigLevel.h"
#include "game/flow/LevelHub.h"
#include "game/flow/Rounding.h"

namespace game {

void MatchData::UpdateIntensity() { UpdateIntensity(*LevelHub::Instance()->configLevel); }

void MatchData::UpdateIntensity(const ConfigLevel& config) {
  // A run that has never finished a level still plays at the tutorial's gentler pace.
  if (!tutorialData || !tutorialData->firstLevelCompleted) isTutorial = true;

  const int S = config.game_subLevelsPerLevel;
  const int L = match_level;
  // Needs at least 2 sublevels per level. With 4, the sublevels give 1/3, 2/3, 1 and 1.
  float p =
      static_cast<float>(std::clamp(match_subLevel + 1, 1, S - 1)) / static_cast<float>(S - 1);
  // In the tutorial, level 0 climbs to 1 and level 1 to 3, where level 2 carries on above 3.
  float b;
  if (L > 1 || !isTutorial)
    b = p + static_cast<float>(L) + 1.0f;
  else if (L == 1)
    b = 2.0f * p + 1.0f;
  else
    b = p;

  int raw = config.game_startIntensity +
            static_cast<int>(std::floor(b * static_cast<float>(config.game_intensityPerLevel)));
  match_intensity = std::clamp(raw, config.game_minIntensity, config.game_maxIntensity);

  float t = static_cast<float>(match_intensity - config.game_minIntensity) /
            static_cast<float>(config.game_maxIntensity - config.game_minIntensity);
  t = std::clamp(t, 0.0f, 1.0f);
  match_speedFactor = config.game_startSpeedFactor +
                      t * (config.game_endSpeedFactor - config.game_startSpeedFactor);
}

void MatchData::GainCoins(float c) {
  // The score is not capped: gaining 100 at 9950 coins holds 10000 but scores the full 100.
  if (c > 0) match_coinsCollected += c;
  ship_coins = std::clamp(ship_coins + c, 0.0f, kMaxCoins);
}

int MatchData::GetCoins() const { return Rounding::HalfEvenInt(ship_coins); }

float MatchData::GetHealthPercent() {
  ship_health = std::clamp(ship_health, 0, ship_maxHealth);
  return static_cast<float>(ship_health) / static_cast<float>(ship_maxHealth);
}

float MatchData::GetShieldPercent() {
  ship_shield = std::clamp(ship_shield, 0.0f, ship_maxShield);
  return ship_shield / ship_maxShield;
}

float MatchData::GetAmmoPercent() {
  ship_ammo = std::clamp(ship_ammo, 0.0f, ship_maxAmmo);
  return ship_ammo / ship_maxAmmo;
}

}  // namespace game
