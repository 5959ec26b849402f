#pragma once

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace base {
class BaseAudioElement;
class BaseSimpleEffects2D;
}  // namespace base

namespace game {

class StageBase;

// The player's ship of one stage (two on the mirror stage). Every ship shows the run's one
// health value, so all of them look equally damaged. It owns the ship's looks by health, the
// hit, destroy, coin and heal effects, the invulnerability blink and the idle glide: a gentle
// bob and sway of its visual piece that, on the side stages, also banks towards the button held.
// The side stages use it as it is; the main stage's ship adds its barrel and shield.
class ShipBase : public engine::Component {
 public:
  StageBase* stage = nullptr;
  engine::GameObject* piece = nullptr;  // the visual child the stage fades in and out
  engine::SpriteRenderer* spriteRenderer = nullptr;
  // Filled from the selected ship's params by the level logic.
  engine::SpriteRef healthySprite;
  engine::SpriteRef damagedSprite;
  engine::SpriteRef veryDamagedSprite;
  glm::vec4 hitColor1{1.0f};  // hit and destroy particles
  glm::vec4 hitColor2{1.0f};
  glm::vec4 coinColor1{1.0f};
  glm::vec4 coinColor2{1.0f};
  glm::vec4 healColor1{1.0f};
  glm::vec4 healColor2{1.0f};
  base::BaseSimpleEffects2D* simpleEffect = nullptr;
  engine::ParticleSystem* trailParticles1 = nullptr;  // optional

  // Glide state. It is never reset: the motion simply carries on from stage to stage.
  float glideWave = 0.0f;  // sideways sway phase, about -1 to 1
  bool glideWaveLeft = false;
  float rotZ = 0.0f;      // bank, degrees
  float tiltWave = 0.0f;  // vertical bob phase, about -1 to 1
  bool tiltWaveUp = false;

  void Fields(engine::FieldVisitor& v) override;

  // Shows the look for the run's health: 3 and up healthy, 2 damaged, 1 or less very damaged.
  // Absolute points on purpose: a big ship looks fine as long as it has three left.
  virtual void UpdateSprite();
  virtual void ShowDestroyEffect();
  virtual void ShowHitEffect();
  virtual void ShowLoseCoinsEffect();
  virtual void ShowGainCoinsEffect();
  virtual void StartFlashEffect();
  virtual void StopFlashEffect();
  // The glide runs on the physics step whenever the game is not paused, between stages too.
  void FixedUpdate() override;
  virtual void UpdateGlide();
  // Nothing in the rules heals with an effect yet; it is here for whoever does.
  void ShowHealEffect();

 protected:
  // One effect: the particle template at the ship's root with two colours, then its sound.
  void ShowEffect(engine::GameObject* particleTemplate, glm::vec4 c1, glm::vec4 c2,
                  base::BaseAudioElement* sound);
  // Whether the ship banks towards the button held; the main stage's ship sits level.
  virtual bool Banks() const { return true; }
  // The bank the buttons of the ship's stage ask for: -1, 0 or 1 (right held banks to -1).
  float BankTarget() const;
};

}  // namespace game
