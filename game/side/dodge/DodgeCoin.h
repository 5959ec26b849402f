#pragma once

#include "game/side/FallingCoin.h"

namespace game {

// A coin of the dodge stage, falling at the dodge params' speed.
class DodgeCoin : public FallingCoin {
 public:
  void PoolCoin() override;

 protected:
  float FallSpeed() const override;
};

}  // namespace game
