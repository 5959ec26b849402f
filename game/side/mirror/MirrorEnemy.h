#pragma once

#include <vector>

#include "game/enemies/EnemyBase.h"

namespace game {

// A mirror stage obstacle as the pools and stage lists see it; its fall comes with the stage.
class MirrorEnemy : public EnemyBase {
 public:
  // Designer-placed coin markers, children of the obstacle; every one is a coin spot.
  std::vector<engine::GameObject*> coinPositions;

  MirrorEnemy() { type = EnemyType::MIRROR_OBSTACLE; }
  void Fields(engine::FieldVisitor& v) override;

  void PoolEnemy() override;
};

}  // namespace game
