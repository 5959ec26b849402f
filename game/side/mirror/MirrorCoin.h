#pragma once

#include "game/side/FallingCoin.h"

namespace game {

// A coin of the mirror stage, falling at the mirror params' speed; either ship takes it.
class MirrorCoin : public FallingCoin {
 public:
  void PoolCoin() override;

 protected:
  float FallSpeed() const override;
};

}  // namespace game
