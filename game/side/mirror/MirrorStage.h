#pragma once

#include "game/stages/StageBase.h"

namespace game {

class ShipBase;

// The mirror stage.
class MirrorStage : public StageBase {
 public:
  MirrorStage() { stageType = StageType::MIRROR; }

  // The two ships moved apart and together; part1 is the stage's ship.
  ShipBase* part1 = nullptr;
  ShipBase* part2 = nullptr;

  void Fields(engine::FieldVisitor& v) override;
  float BankDirection(const ShipBase& ship) const override;

 protected:
  bool TutorialData::*TutorialFlag() const override;
  TutorialStep TutorialOverlay() const override { return TutorialStep::MIRROR; }
};

}  // namespace game
