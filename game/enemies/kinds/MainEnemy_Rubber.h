#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

class EnemyPiece;

// Bounces big enemy bullets back as small ones mirrored left to right; swallows the rest.
class MainEnemy_Rubber : public MainEnemy {
 public:
  void Shoot() override;
  bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) override;
};

}  // namespace game
