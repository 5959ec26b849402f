#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

// A turret that only fires while it waits at a point; a shot due on the move is lost.
class MainEnemy_Static : public MainEnemy {
 public:
  void Shoot() override;
};

}  // namespace game
