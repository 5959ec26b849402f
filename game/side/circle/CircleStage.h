#pragma once

#include "game/stages/StageBase.h"

namespace game {

class ShipBase;

// The circle stage. Its start copies the pattern pacing of its params into the stage record.
class CircleStage : public StageBase {
 public:
  CircleStage() { stageType = StageType::CIRCLE; }

  void InitStage() override;
};

}  // namespace game
