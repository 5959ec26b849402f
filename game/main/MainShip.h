#pragma once

#include "game/stages/ShipBase.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// The main stage's ship: it sits at the bottom, fires from its barrel and raises its shield.
class MainShip : public ShipBase {
 public:
  engine::GameObject* barrel = nullptr;
  engine::GameObject* charging1VFX = nullptr;  // while a shot charges
  engine::GameObject* charging2VFX = nullptr;  // once the charge is full
  // Carries the trigger tagged "Shield": the shield protects exactly while this is active.
  engine::GameObject* shield = nullptr;
  engine::GameObject* extraShield = nullptr;               // while the extra shield rune is ready
  engine::SpriteRenderer* shieldSpriteRenderer = nullptr;  // its alpha shows the energy left
  engine::GameObject* shieldCue = nullptr;                 // shown for the duration of a main stage

  void Fields(engine::FieldVisitor& v) override;

  void ShowShieldEffect(float percent);
  void HideShieldEffect();
  void ShowChargingEffect(bool charged);
  void HideChargingEffect();

 protected:
  bool Banks() const override { return false; }
};

}  // namespace game
