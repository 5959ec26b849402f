#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

class EnemyPiece;

// Bursts into a ring of small enemy bullets whenever a strong ship shot hits it.
class MainEnemy_Star : public MainEnemy {
 public:
  void FixedUpdate() override;
  void Shoot() override;
  bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) override;
};

}  // namespace game
