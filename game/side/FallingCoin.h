#pragma once

#include "game/enemies/CoinBase.h"

namespace game {

// A coin that falls with a side stage's rows until a ship takes it or it leaves the screen.
class FallingCoin : public CoinBase {
 public:
  void FixedUpdate() override;

 protected:
  // World units per second at the normal pace.
  virtual float FallSpeed() const = 0;
};

}  // namespace game
