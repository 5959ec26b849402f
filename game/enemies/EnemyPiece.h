#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class EnemyBase;

// One part of an enemy with its own health. A hit always lands on one piece; a piece whose
// health runs out is switched off, and the enemy is gone once no piece is left alive.
class EnemyPiece : public engine::Component {
 public:
  EnemyBase* parentEnemy = nullptr;
  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::SpriteRef healthySprite;
  engine::SpriteRef damagedSprite;
  engine::SpriteRef veryDamagedSprite;
  int health = 1;
  int maxHealth = 1;

  void Fields(engine::FieldVisitor& v) override;

  bool IsAlive() const;
  // Healthy at full health, damaged above half, very damaged at half and below.
  void UpdateSprite();
  // Particles at the piece with the parent's colours; the sound only on the main stage.
  void ShowDestroyEffect();
  void ShowHitEffect();
};

}  // namespace game
