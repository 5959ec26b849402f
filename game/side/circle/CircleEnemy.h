#pragma once

#include "game/enemies/EnemyBase.h"

namespace game {

// A circle stage ring obstacle as the pools and stage lists see it; its flight comes later.
class CircleEnemy : public EnemyBase {
 public:
  int divisions = 0;  // obstacles in one ring; copied from the template at every fetch

  CircleEnemy() { type = EnemyType::CIRCLE_OBSTACLE; }
  void Fields(engine::FieldVisitor& v) override;

  void PoolEnemy() override;
};

}  // namespace game
