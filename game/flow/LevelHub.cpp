#include "game/flow/LevelHub.h"

#include "engine/data/FieldVisitor.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/TextLogic.h"
#include "game/ui/UILogic.h"

namespace game {

void LevelHub::Fields(engine::FieldVisitor& v) {
  v("configLevel", configLevel);
  v("configUI", configUI);
  v("configText", configText);
  v("configAudio", configAudio);
  v("configParticles", configParticles);
  v("configEnemies", configEnemies);
  v("configBullets", configBullets);
  v("levelLogic", levelLogic);
  v("uiLogic", uiLogic);
  v("textLogic", textLogic);
}

}  // namespace game
