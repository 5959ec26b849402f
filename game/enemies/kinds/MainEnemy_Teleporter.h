#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

// Jumps ahead along long segments every few seconds of flight and fires hopping bullets.
class MainEnemy_Teleporter : public MainEnemy {
 public:
  float warpCooldown = 0.0f;  // seconds of movement since the last skip

  void ResetEnemy() override;
  void Move() override;
};

}  // namespace game
