#include "game/side/mirror/MirrorStage.h"

#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/LevelHub.h"
#include "game/stages/ShipBase.h"

namespace game {

void MirrorStage::Fields(engine::FieldVisitor& v) {
  StageBase::Fields(v);
  v("part1", part1);
  v("part2", part2);
}

void MirrorStage::InitStage() {
  StageBase::InitStage();
  LevelHub* hub = LevelHub::Instance();
  if (!hub || !hub->configLevel || !stageData) return;
  stageData->waitForEnemiesToStartPattern = hub->configLevel->mirrorParams.waitForEnemiesToStarPattern;
  stageData->waitTimeAfterEachPattern = hub->configLevel->mirrorParams.waitTimeAfterEachPattern;
}

}  // namespace game
