#include "game/side/dodge/DodgeStage.h"

#include "game/flow/TutorialData.h"
#include "game/stages/ShipBase.h"

namespace game {

bool TutorialData::*DodgeStage::TutorialFlag() const { return &TutorialData::stageDodgeCompleted; }

}  // namespace game
