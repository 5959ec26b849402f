#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

class EnemyPiece;

// Raises its shield piece on a cycle; while it is up, the ship's shots come back as enemy
// bullets and nothing hurts it.
class MainEnemy_Reflector : public MainEnemy {
 public:
  EnemyPiece* shieldPiece = nullptr;  // one of the pieces; never keeps the reflector alive
  float shieldCooldown = 0.0f;        // seconds since the shield went down
  float shieldDuration = 0.0f;        // seconds of shield left

  void Fields(engine::FieldVisitor& v) override;
  void ResetEnemy() override;
  void FixedUpdate() override;
  bool IsStillAlive() override;
  bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) override;
  bool ShieldUp() const;
};

}  // namespace game
