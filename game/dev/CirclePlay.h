#pragma once

#include <vector>

#include "game/dev/SideStagePlay.h"

namespace game {

class CircleStage;

// The circle stage played as a person plays it: watch the saws coming out towards the ship and
// hold a button to turn the field until a gap (where the coins fly) passes over the ship, making
// sure the turn itself does not sweep a saw into it on the way.
class CirclePlay : public SideStagePlay {
 public:
  void BeginVisit(StageBase& stage, BotHands& hands) override;
  void Play(StageBase& stage, BotHands& hands, float dt) override;

 private:
  // Something flying out: its angle round the centre as seen now (degrees), its distance, its
  // outward speed and the reach of its collider plus the ship's.
  struct Flier {
    float angle;
    float distance;
    float speed;
    float reach;
  };

  // The frames to hold (positive: left) that meet the fewest saws and the most coins on the way
  // and afterwards, the fewest among equals.
  int ChooseHold(const CircleStage& stage);
  void Hold(StageBase& stage, BotHands& hands, int direction);

  std::vector<Flier> saws_;
  std::vector<Flier> coins_;
  int holding_ = 0;  // -1 right, 0 none, +1 left
};

}  // namespace game
