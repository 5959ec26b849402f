#pragma once

#include <vector>

#include "game/enemies/EnemyBase.h"

namespace game {

class MirrorStage;

// A mirror stage obstacle: a row of pieces falling from above the screen. The pieces start at
// different heights above the row and slide down onto it, so the row closes up exactly when it
// reaches the ships.
class MirrorEnemy : public EnemyBase {
 public:
  // Designer-placed coin markers, children of the obstacle; every one is a coin spot.
  std::vector<engine::GameObject*> coinPositions;
  MirrorStage* mirrorStage = nullptr;  // set at spawn
  // Each piece's fall relative to the row, per second, in pieces order (inactive ones too).
  std::vector<float> piecesSpeed;

  MirrorEnemy() { type = EnemyType::MIRROR_OBSTACLE; }
  void Fields(engine::FieldVisitor& v) override;

  void ResetEnemy() override;
  // The share of the row's pieces that are there.
  float GetDifficultyFactor() override;
  void PoolEnemy() override;
  void FixedUpdate() override;

  // Lifts every piece by a whole number of units, the spread growing with value (0 to 50),
  // and gives it the speed that brings it back onto the row at the stage ship's height.
  void SetPiecesOffset(int value);
};

}  // namespace game
