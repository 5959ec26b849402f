#pragma once

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// Coins and the shop: what a sublevel pays, what a side-stage hit costs, and the price and limit
// of every upgrade.
class UpgradeParams {
 public:
  int coins_perSubLevel = 0;
  int coins_lostCoinsOtherStages = 0;
  int maxHealth_limit = 0;
  int maxHealth_price = 0;
  int heal_price = 0;
  float maxAmmo_percent = 0.0f;  // ammo per upgrade level
  int maxAmmo_limit = 0;
  int maxAmmo_price = 0;
  float maxShield_percent = 0.0f;  // shield per upgrade level
  int maxShield_limit = 0;
  int maxShield_price = 0;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
