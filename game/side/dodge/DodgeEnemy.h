#pragma once

#include <vector>

#include "game/side/FallingRow.h"

namespace game {

class DodgeStage;

// A falling row of the dodge stage: pieces on the lanes with gaps between them, each starting
// up to 3 units above the row at value 0 and up to 6 at value 50.
class DodgeEnemy : public FallingRow {
 public:
  // The markers usable for this spawn, in template order; rebuilt by every pool fetch.
  std::vector<engine::GameObject*> activeCoinPositions;
  DodgeStage* dodgeStage = nullptr;  // set at spawn

  DodgeEnemy() { type = EnemyType::DODGE_OBSTACLE; }

  void PoolEnemy() override;

  // The lift of one piece from two uniform draws in [0, 1].
  static int PieceOffset(float r1, float r2, int value);

 protected:
  int PieceLift(float r1, float r2, int value) const override { return PieceOffset(r1, r2, value); }
};

}  // namespace game
