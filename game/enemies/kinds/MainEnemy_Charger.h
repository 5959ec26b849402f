#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

// Stops, charges for a second and a half and fires one beam at the ship; moving off cancels
// the charge.
class MainEnemy_Charger : public MainEnemy {
 public:
  engine::GameObject* chargingParticles = nullptr;  // shown while charging

  void Fields(engine::FieldVisitor& v) override;
  void ResetEnemy() override;
  void Shoot() override;
  engine::Routine ShootBullets();
};

}  // namespace game
