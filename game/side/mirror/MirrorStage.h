#pragma once

#include <vector>

#include "game/stages/StageBase.h"

namespace game {

class MirrorShip;

// The mirror stage: two ships placed symmetrically about the screen's centre line. Holding
// left draws them together, holding right spreads them apart; presses only make a sound. Rows
// of obstacles and coins fall on the pair, and each ship has the side-stage contact rule at
// half the coin loss.
class MirrorStage : public StageBase {
 public:
  MirrorStage() { stageType = StageType::MIRROR; }

  MirrorShip* mirrorShip = nullptr;  // designer reference
  // The left ship, which is also the stage's ship, and the right one.
  MirrorShip* part1 = nullptr;
  MirrorShip* part2 = nullptr;
  // Each ship's distance from the centre line, within [minDistance, maxDistance].
  float distance = 0.2f;
  float minDistance = 0.2f;
  float maxDistance = 0.0f;

  void Fields(engine::FieldVisitor& v) override;
  void InitStage() override;
  void EndStage() override;
  // One obstacle row falling from above the screen, sometimes with a coin in one of its gaps.
  void SpawnEnemy(EnemyBase* enemyBase, const EnemyPath* path, bool infiniteLoop, int value,
                  std::vector<EnemyBase*>& spawned) override;
  void PressLeft() override;
  void PressRight() override;
  void HoldLeft() override;
  void HoldRight() override;

  // Clamps distance and places the two ships at it, either side of the centre line.
  void UpdateShipDistance();
  float BankDirection(const ShipBase& ship) const override;

 protected:
  bool TutorialData::*TutorialFlag() const override;
  TutorialStep TutorialOverlay() const override { return TutorialStep::MIRROR; }

 private:
  void PlayMoveSound();
  void MoveApart(float direction);
};

}  // namespace game
