#pragma once

#include "game/stages/StageBase.h"

namespace game {

class ShipBase;

// The dodge stage. Its start copies the pattern pacing of its params into the stage record.
class DodgeStage : public StageBase {
 public:
  DodgeStage() { stageType = StageType::DODGE; }

  void InitStage() override;
};

}  // namespace game
