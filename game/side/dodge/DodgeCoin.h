#pragma once

#include "game/enemies/CoinBase.h"

namespace game {

// A coin of the dodge stage: it falls with the rows until the ship takes it or it leaves the
// screen.
class DodgeCoin : public CoinBase {
 public:
  void PoolCoin() override;
  void FixedUpdate() override;
};

}  // namespace game
