#pragma once

#include "game/enemies/CoinBase.h"

namespace game {

class CircleStage;

// A coin of the circle stage: it flies out between two obstacles of its ring and turns round
// the centre with the container.
class CircleCoin : public CoinBase {
 public:
  float angle = 0.0f;  // direction of travel, degrees, relative to the container
  CircleStage* circleStage = nullptr;
  float distance = 0.0f;  // from the container's position, world units

  void Fields(engine::FieldVisitor& v) override;

  void PoolCoin() override;
  void FixedUpdate() override;
  void UpdatePosition();
};

}  // namespace game
