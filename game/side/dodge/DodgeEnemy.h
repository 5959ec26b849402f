#pragma once

#include <vector>

#include "game/enemies/EnemyBase.h"

namespace game {

// A dodge stage obstacle as the pools and stage lists see it; its fall comes with the dodge stage.
class DodgeEnemy : public EnemyBase {
 public:
  // Designer-placed coin markers, children of the obstacle, one per possible coin spot.
  std::vector<engine::GameObject*> coinPositions;
  // The markers usable for this spawn, in template order; rebuilt by every pool fetch.
  std::vector<engine::GameObject*> activeCoinPositions;

  DodgeEnemy() { type = EnemyType::DODGE_OBSTACLE; }
  void Fields(engine::FieldVisitor& v) override;

  void PoolEnemy() override;
};

}  // namespace game
