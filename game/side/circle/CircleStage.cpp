#include "game/side/circle/CircleStage.h"

#include "game/flow/TutorialData.h"
#include "game/stages/ShipBase.h"

namespace game {

bool TutorialData::*CircleStage::TutorialFlag() const {
  return &TutorialData::stageCircleCompleted;
}

}  // namespace game
