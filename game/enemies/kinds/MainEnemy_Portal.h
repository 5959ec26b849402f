#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

class EnemyPiece;

// Paired with another portal: the ship's bullets entering one leave the other's barrel in the
// same direction.
class MainEnemy_Portal : public MainEnemy {
 public:
  MainEnemy_Portal* otherPortal = nullptr;  // set at reset; kept when the partner leaves

  void ResetEnemy() override;
  void FixedUpdate() override;
  void Shoot() override;
  bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) override;
};

}  // namespace game
