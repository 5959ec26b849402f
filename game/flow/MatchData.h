#pragma once

#include <memory>

#include "game/flow/StyleType.h"
#include "game/flow/TutorialData.h"

namespace game {

class ConfigLevel;

// The record of one run: where it stands, what it has earned, the ship's resources, the runes
// taken and the upgrades bought. Made anew at every run start and never saved; every stage,
// enemy and panel reads and writes it directly.
class MatchData {
 public:
  // Coins held never leave this range.
  static constexpr float kMaxCoins = 10000.0f;

  int match_intensity = 0;
  int match_level = 0;
  int match_subLevel = 0;
  float match_invincibleTime = 0.0f;
  float match_coinsCollected = 0.0f;  // every gain of the run, losses not taken off: the score
  int match_enemiesKilled = 0;
  float match_gameTime = 0.0f;
  float match_speedFactor = 1.0f;
  StyleType match_style = StyleType::STANDARD;
  bool isTutorial = false;
  // Shared, not copied: a restart hands the very same progress object to the next run.
  std::shared_ptr<TutorialData> tutorialData;
  int ship_health = 0;
  int ship_maxHealth = 0;
  float ship_ammo = 0.0f;
  float ship_maxAmmo = 0.0f;
  float ship_ammoRechargeRate = 0.0f;
  float ship_shield = 0.0f;
  float ship_maxShield = 0.0f;
  float ship_shieldRechargeRate = 0.0f;
  float ship_coins = 0.0f;
  bool rune_doubleReflect = false;
  bool rune_doubleHit = false;
  bool rune_absorbAmmo = false;
  bool rune_enemiesExplode = false;
  bool rune_halfChargeTime = false;
  bool rune_heal = false;
  bool rune_maxHealth = false;
  bool rune_spawnBullets = false;
  bool rune_extraShield = false;
  bool rune_maxAmmoShield = false;
  int upgrade_maxHealth = 0;
  int upgrade_maxAmmo = 0;
  int upgrade_maxShield = 0;

  // Recomputes match_intensity and match_speedFactor from the level and sublevel, with the
  // hub's balance values (or the ones given).
  void UpdateIntensity();
  void UpdateIntensity(const ConfigLevel& config);

  // Gains add to the score; gains and losses move the coins held, kept within 0..kMaxCoins.
  void GainCoins(float c);
  // Coins held, rounded half to even.
  int GetCoins() const;

  // Each clamps its current value into 0..maximum, keeps the clamped value and returns
  // value / maximum. The configuration guarantees positive maxima.
  float GetHealthPercent();
  float GetShieldPercent();
  float GetAmmoPercent();
};

}  // namespace game
