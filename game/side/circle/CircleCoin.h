#pragma once

#include "game/enemies/CoinBase.h"

namespace game {

// A circle stage coin as the pools see it; its flight and pick-up come with the circle stage.
class CircleCoin : public CoinBase {
 public:
  void PoolCoin() override;
};

}  // namespace game
