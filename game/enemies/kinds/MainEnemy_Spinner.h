#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

// Fires an aimed shot flanked by two side shots, also while moving.
class MainEnemy_Spinner : public MainEnemy {
 public:
  void Shoot() override;
};

}  // namespace game
