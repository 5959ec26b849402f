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
  // Something flying out: its angle round the centre as seen now (degrees), its distance, its
  // outward speed and the reach of its collider plus the ship's.
  struct Flier {
    float angle;
    float distance;
    float speed;
    float reach;
  };

  // The field as the bot sees it in one frame: the ship's distance from the centre and its angle
  // (degrees), how far one held frame turns the field (degrees) and what is held now.
  struct Field {
    float radius;
    float shipAngle;
    float frameTurn;
    int holding;
  };

  // How far ahead it looks, seconds, and how many frames of holding it weighs either way.
  static constexpr float kHorizon = 1.6f;
  static constexpr int kMostFrames = 30;

  void BeginVisit(StageBase& stage, BotHands& hands) override;
  void Play(StageBase& stage, BotHands& hands, float dt) override;

  // The frames to hold (positive: left) that meet the fewest saws and the most coins on the way
  // and afterwards, the fewest among equals.
  static int Weigh(const Field& field, const std::vector<Flier>& saws,
                   const std::vector<Flier>& coins);

 private:
  int ChooseHold(const CircleStage& stage);
  void Hold(StageBase& stage, BotHands& hands, int direction);

  std::vector<Flier> saws_;
  std::vector<Flier> coins_;
  int holding_ = 0;  // -1 right, 0 none, +1 left
};

}  // namespace game
