#pragma once

#include "game/dev/SideStagePlay.h"

namespace game {

class MirrorStage;

// The mirror stage played as a person plays it: look at the next row coming down, find the
// distances of the pair that pass it, hold the button that moves the pair to the nearest of
// them it can still reach (one that passes the row after too, or takes a coin, is worth a
// little more), and let go once there.
class MirrorPlay : public SideStagePlay {
 public:
  void Play(StageBase& stage, BotHands& hands, float dt) override;

 private:
  // The distance to go to, for a pair at `from`.
  float ChooseDistance(const MirrorStage& stage, float from) const;
};

}  // namespace game
