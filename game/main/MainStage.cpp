#include "game/main/MainStage.h"

#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/LevelHub.h"
#include "game/stages/ShipBase.h"

namespace game {

void MainStage::InitStage() {
  StageBase::InitStage();
  LevelHub* hub = LevelHub::Instance();
  if (!hub || !hub->configLevel || !stageData) return;
  stageData->waitForEnemiesToStartPattern = hub->configLevel->mainParams.waitForEnemiesToStarPattern;
  stageData->waitTimeAfterEachPattern = hub->configLevel->mainParams.waitTimeAfterEachPattern;
}

}  // namespace game
