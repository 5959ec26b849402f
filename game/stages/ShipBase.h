#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace base {
class BaseSimpleEffects2D;
}

namespace game {

class StageBase;

// The player's ship of one stage (two on the mirror stage). Every ship shows the run's one
// health value, so all of them look equally damaged. The stages start and stop it; the hit,
// coin and glide effects arrive with the ships of each stage.
class ShipBase : public engine::Component {
 public:
  StageBase* stage = nullptr;
  engine::GameObject* piece = nullptr;  // the visual child the stage fades in and out
  engine::SpriteRenderer* spriteRenderer = nullptr;
  // Filled from the selected ship's params by the level logic.
  engine::SpriteRef healthySprite;
  engine::SpriteRef damagedSprite;
  engine::SpriteRef veryDamagedSprite;
  base::BaseSimpleEffects2D* simpleEffect = nullptr;
  engine::ParticleSystem* trailParticles1 = nullptr;  // optional

  void Fields(engine::FieldVisitor& v) override;

  // Shows the look for the run's health: 3 and up healthy, 2 damaged, 1 or less very damaged.
  // Absolute points on purpose: a big ship looks fine as long as it has three left.
  virtual void UpdateSprite();
  virtual void StartFlashEffect();
  virtual void StopFlashEffect();
};

}  // namespace game
