#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

// Only flies its path; it never shoots.
class MainEnemy_Scout : public MainEnemy {
 public:
  void Shoot() override;
};

}  // namespace game
