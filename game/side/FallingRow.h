#pragma once

#include <vector>

#include "game/enemies/EnemyBase.h"

namespace engine {
class GameObject;
}

namespace game {

class CoinBase;

// A row of pieces falling from above the screen, as the dodge and mirror stages drop them.
// The pieces start at different heights above the row and slide down onto it, each at its own
// pace, so that the row closes up exactly when it reaches the stage's ship; they keep sliding
// past it afterwards. The stages differ only in how high a piece may start.
class FallingRow : public EnemyBase {
 public:
  // Designer-placed coin markers, children of the row, one per possible coin spot.
  std::vector<engine::GameObject*> coinPositions;
  // Downward speed of each piece towards the row, by the order of pieces (inactive ones too).
  std::vector<float> piecesSpeed;

  void Fields(engine::FieldVisitor& v) override;

  void ResetEnemy() override;
  // The share of the row's pieces that are there.
  float GetDifficultyFactor() override;
  void FixedUpdate() override;

  // Puts the row, reset, above the middle of the screen for parentStage, its pieces lifted.
  void EnterAtTop(int value);
  // Lifts every piece by a whole number of units (PieceLift) and gives it the speed that
  // brings it back onto the row at the height of parentStage's ship.
  void SetPiecesOffset(int value);

  // Whether the visit's spawned-th row (counted from 0) brings a coin, at one coin every
  // frequency rows (0: only the first; 1 and -1: every one).
  static bool CoinDue(int spawned, int frequency);
  // Puts a coin at a marker, up to one unit above or below it.
  static void PlaceCoin(CoinBase& coin, const engine::GameObject& marker);

 protected:
  // One piece's lift from two uniform draws in [0, 1] and the pattern's value (0 to 50).
  virtual int PieceLift(float r1, float r2, int value) const = 0;
};

}  // namespace game
