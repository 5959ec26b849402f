#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

class EnemyPiece;

// Carries the sublevel's rune: destroying it, or letting it fly off, ends the stage. Only the
// ship's bullets hurt it.
class MainEnemy_Rune : public MainEnemy {
 public:
  void FixedUpdate() override;
  void Shoot() override;
  bool TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) override;
  void Kill() override;
};

}  // namespace game
