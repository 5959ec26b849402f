#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

class EnemyPiece;

// Catches the ship's bullets and fires them again from its sweeping barrel.
class MainEnemy_Cannon : public MainEnemy {
 public:
  // The sweep carries on across resets: a pooled cannon comes back aiming where it left off.
  float currentAngle = 0.0f;  // degrees
  bool toLeft = false;        // sweeping towards the minimum angle

  void FixedUpdate() override;
  void Shoot() override;
  bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) override;
};

}  // namespace game
