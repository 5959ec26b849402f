#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

class EnemyPiece;

// The level's last foe: it spins, fires a turning ring of bullets and wins the level when it
// goes. Only the ship's bullets hurt it.
class MainEnemy_Boss : public MainEnemy {
 public:
  float angle = 0.0f;  // spin in radians

  void ResetEnemy() override;
  void FixedUpdate() override;
  void Shoot() override;
  bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) override;
  void Kill() override;
};

}  // namespace game
