#pragma once

#include "game/stages/StageBase.h"

namespace game {

class ShipBase;

// The dodge stage.
class DodgeStage : public StageBase {
 public:
  DodgeStage() { stageType = StageType::DODGE; }

 protected:
  bool TutorialData::*TutorialFlag() const override;
  TutorialStep TutorialOverlay() const override { return TutorialStep::DODGE; }
};

}  // namespace game
