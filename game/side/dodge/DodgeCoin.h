#pragma once

#include "game/enemies/CoinBase.h"

namespace game {

// A dodge stage coin as the pools see it; its fall and pick-up come with the dodge stage.
class DodgeCoin : public CoinBase {
 public:
  void PoolCoin() override;
};

}  // namespace game
