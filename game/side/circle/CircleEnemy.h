#pragma once

#include "game/enemies/EnemyBase.h"

namespace game {

class CircleStage;

// One obstacle of a circle stage ring. It travels straight out from the container's centre,
// spinning about itself, turns round the centre with the container, and leaves once it is a
// screen height away.
class CircleEnemy : public EnemyBase {
 public:
  int divisions = 0;  // obstacles in one ring; copied from the template at every fetch
  CircleStage* circleStage = nullptr;  // set at spawn
  float angle = 0.0f;                  // direction of travel, degrees, relative to the container
  bool rotateLeft = false;             // spins toward increasing angles

  CircleEnemy() { type = EnemyType::CIRCLE_OBSTACLE; }
  void Fields(engine::FieldVisitor& v) override;

  void ResetEnemy() override;
  // Rings of many obstacles are the harder ones.
  float GetDifficultyFactor() override { return static_cast<float>(divisions) / 10.0f; }
  void PoolEnemy() override;
  void FixedUpdate() override;

  void UpdatePosition();
  // Grows the obstacle by a random share of up to half its size at value 50 (none at 0).
  void SetScale(int value);

  float Distance() const { return distance_; }

 private:
  float distance_ = 0.0f;  // from the container's position, world units
};

}  // namespace game
