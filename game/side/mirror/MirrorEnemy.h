#pragma once

#include "game/side/FallingRow.h"

namespace game {

class MirrorStage;

// A falling row of the mirror stage: panes mirrored about the centre line, each starting up
// to 2 units above the row at value 0 and up to 5 at value 50. Every coin marker is a coin
// spot.
class MirrorEnemy : public FallingRow {
 public:
  MirrorStage* mirrorStage = nullptr;  // set at spawn

  MirrorEnemy() { type = EnemyType::MIRROR_OBSTACLE; }

  void PoolEnemy() override;

  // The lift of one piece from two uniform draws in [0, 1].
  static int PieceOffset(float r1, float r2, int value);

 protected:
  int PieceLift(float r1, float r2, int value) const override { return PieceOffset(r1, r2, value); }
};

}  // namespace game
