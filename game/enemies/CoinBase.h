#pragma once

#include "engine/core/Component.h"

namespace game {

// A coin of a side stage; each coin kind returns itself to its own pool.
class CoinBase : public engine::Component {
 public:
  virtual void PoolCoin() = 0;
  // Leaves play: off the current stage's coins and back to the pool.
  void Kill();
};

}  // namespace game
