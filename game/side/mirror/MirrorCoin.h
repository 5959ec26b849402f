#pragma once

#include "game/enemies/CoinBase.h"

namespace game {

// A mirror stage coin: it falls with the rows and is taken by touching either ship.
class MirrorCoin : public CoinBase {
 public:
  void FixedUpdate() override;
  // Off the current stage's coins and back to the pool.
  void Kill();
  void PoolCoin() override;
};

}  // namespace game
