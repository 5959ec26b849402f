#include "game/side/circle/CircleStage.h"

#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/LevelHub.h"
#include "game/stages/ShipBase.h"

namespace game {

void CircleStage::InitStage() {
  StageBase::InitStage();
  LevelHub* hub = LevelHub::Instance();
  if (!hub || !hub->configLevel || !stageData) return;
  stageData->waitForEnemiesToStartPattern = hub->configLevel->circleParams.waitForEnemiesToStarPattern;
  stageData->waitTimeAfterEachPattern = hub->configLevel->circleParams.waitTimeAfterEachPattern;
}

}  // namespace game
