#pragma once

#include "game/stages/StageBase.h"

namespace game {

class ShipBase;

// The circle stage.
class CircleStage : public StageBase {
 public:
  CircleStage() { stageType = StageType::CIRCLE; }

 protected:
  bool TutorialData::*TutorialFlag() const override;
  TutorialStep TutorialOverlay() const override { return TutorialStep::CIRCLE; }
};

}  // namespace game
