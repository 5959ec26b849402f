#include "game/side/dodge/DodgeStage.h"

#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/LevelHub.h"
#include "game/stages/ShipBase.h"

namespace game {

void DodgeStage::InitStage() {
  StageBase::InitStage();
  LevelHub* hub = LevelHub::Instance();
  if (!hub || !hub->configLevel || !stageData) return;
  stageData->waitForEnemiesToStartPattern = hub->configLevel->dodgeParams.waitForEnemiesToStarPattern;
  stageData->waitTimeAfterEachPattern = hub->configLevel->dodgeParams.waitTimeAfterEachPattern;
}

}  // namespace game
