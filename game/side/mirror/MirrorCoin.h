#pragma once

#include "game/enemies/CoinBase.h"

namespace game {

// A mirror stage coin as the pools see it; its fall and pick-up come with the mirror stage.
class MirrorCoin : public CoinBase {
 public:
  void PoolCoin() override;
};

}  // namespace game
