#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

class EnemyPiece;

// An obstacle: stops every bullet, and only the ship's bullets wear it down.
class MainEnemy_Rock : public MainEnemy {
 public:
  void Shoot() override;
  bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) override;
};

}  // namespace game
