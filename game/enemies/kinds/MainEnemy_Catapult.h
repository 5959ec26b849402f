#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

// Fires a three-way spread at the ship, only while it waits at a point.
class MainEnemy_Catapult : public MainEnemy {
 public:
  void Shoot() override;
};

}  // namespace game
