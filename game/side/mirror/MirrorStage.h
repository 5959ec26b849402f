#pragma once

#include "game/stages/StageBase.h"

namespace game {

class ShipBase;

// The mirror stage. Its start copies the pattern pacing of its params into the stage record.
class MirrorStage : public StageBase {
 public:
  MirrorStage() { stageType = StageType::MIRROR; }

  // The two ships moved apart and together; part1 is the stage's ship.
  ShipBase* part1 = nullptr;
  ShipBase* part2 = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  void InitStage() override;
};

}  // namespace game
