#pragma once

#include "game/stages/StageBase.h"

namespace game {

class DodgeShip;

// The dodge stage: the ship sits on one of five lanes at the bottom and each press moves it
// one lane; rows of obstacles fall from above, their pieces sliding into a straight row just
// as it reaches the ship. Touches only cost or gain coins (the ship's contact rule).
class DodgeStage : public StageBase {
 public:
  static constexpr int kLanes = 5;
  static constexpr int kStartLane = 2;

  DodgeShip* dodgeShip = nullptr;  // the same object as ship
  int currentPos = kStartLane;     // lane, 0 (leftmost) to 4
  float speed = 10.0f;             // the ship's sideways speed, world units per second

  DodgeStage() { stageType = StageType::DODGE; }
  void Fields(engine::FieldVisitor& v) override;

  void InitStage() override;
  // Glides the ship towards its lane's centre, never past it.
  void FixedUpdate() override;
  void SpawnEnemy(EnemyBase* enemyBase, const EnemyPath* path, bool infiniteLoop, int value,
                  std::vector<EnemyBase*>& spawned) override;
  void PressLeft() override;
  void PressRight() override;

  // The centre of a lane in world x. The lanes keep the spread they were designed with on a
  // 7.2-wide field (centres at 1.04 + 1.28 n), scaled to the playfield's width: the middle
  // lane sits at the centre and the outer ones as far from the edges.
  static float LaneX(int lane, float screenWidth);
  float LaneX(int lane) const;
  // The lane whose centre is nearest to a world x.
  int LaneAt(float x) const;

 protected:
  bool TutorialData::*TutorialFlag() const override;
  TutorialStep TutorialOverlay() const override { return TutorialStep::DODGE; }
};

}  // namespace game
