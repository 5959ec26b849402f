#pragma once

#include "game/stages/StageBase.h"

namespace game {

class ShipBase;

// The main stage. Its start copies the pattern pacing of its params into the stage record.
class MainStage : public StageBase {
 public:
  MainStage() { stageType = StageType::MAIN; }

  void InitStage() override;
};

}  // namespace game
