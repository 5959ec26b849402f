#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

class EnemyPiece;

// A longer obstacle with the rock's rules.
class MainEnemy_Wall : public MainEnemy {
 public:
  void Shoot() override;
  bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) override;
};

}  // namespace game
