#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

class EnemyPiece;

// Splits a ship bullet into two at right angles to its flight.
class MainEnemy_Splitter : public MainEnemy {
 public:
  void Shoot() override;
  bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) override;
};

}  // namespace game
