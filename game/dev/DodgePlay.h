#pragma once

#include "game/dev/SideStagePlay.h"

namespace game {

class DodgeStage;

// The dodge stage played as a person plays it: watch the next row coming down, step to the
// nearest lane it leaves open (through lanes that are open too when the row is close), and
// take a coin on the way when its lane is safe.
class DodgePlay : public SideStagePlay {
 public:
  void BeginVisit(StageBase& stage, BotHands& hands) override;
  void Play(StageBase& stage, BotHands& hands, float dt) override;

 private:
  int ChooseLane(const DodgeStage& stage) const;

  float sinceLastPress_ = 0.0f;
};

}  // namespace game
