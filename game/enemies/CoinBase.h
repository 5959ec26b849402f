#pragma once

#include "engine/core/Component.h"

namespace game {

// A coin of a side stage; each coin kind returns itself to its own pool.
class CoinBase : public engine::Component {
 public:
  virtual void PoolCoin() = 0;
};

}  // namespace game
