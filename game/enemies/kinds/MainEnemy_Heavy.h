#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

// Fires twice per cooldown, the second shot aimed anew 0.3 s later; a heavy destroyed
// in between never fires the second.
class MainEnemy_Heavy : public MainEnemy {
 public:
  void Shoot() override;
  engine::Routine ShootBullets();
};

}  // namespace game
