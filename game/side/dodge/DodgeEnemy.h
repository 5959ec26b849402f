#pragma once

#include <vector>

#include "game/enemies/EnemyBase.h"

namespace game {

class DodgeStage;

// A falling row of the dodge stage: pieces on the lanes with gaps between them. The pieces
// start at different heights above the row and slide down onto it, each at its own pace, so
// that the row is straight exactly when it reaches the ship's height.
class DodgeEnemy : public EnemyBase {
 public:
  // Designer-placed coin markers, children of the obstacle, one per possible coin spot.
  std::vector<engine::GameObject*> coinPositions;
  // The markers usable for this spawn, in template order; rebuilt by every pool fetch.
  std::vector<engine::GameObject*> activeCoinPositions;
  DodgeStage* dodgeStage = nullptr;  // set at spawn
  // Downward speed of each piece towards the row, by the order of pieces (inactive ones too).
  std::vector<float> piecesSpeed;

  DodgeEnemy() { type = EnemyType::DODGE_OBSTACLE; }
  void Fields(engine::FieldVisitor& v) override;

  void ResetEnemy() override;
  // The share of the row's pieces that are there.
  float GetDifficultyFactor() override;
  void PoolEnemy() override;
  void FixedUpdate() override;

  // Lifts every piece by a whole number of units, 0 to 3 at value 0 and up to 6 at value 50,
  // and gives it the speed that brings it back onto the row at the ship's height.
  void SetPiecesOffset(int value);
  // The lift of one piece from two uniform draws in [0, 1].
  static int PieceOffset(float r1, float r2, int value);
};

}  // namespace game
