#include "game/flow/LevelHub.h"

#include "base/core/StateManager.h"
#include "engine/data/FieldVisitor.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/AudioLogic.h"
#include "game/flow/GlobalData.h"
#include "game/flow/MatchData.h"
#include "game/flow/ParticlesLogic.h"
#include "game/main/BulletsLogic.h"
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
  v("audioLogic", audioLogic);
  v("particlesLogic", particlesLogic);
  v("enemiesLogic", enemiesLogic);
  v("bulletsLogic", bulletsLogic);
  v("textLogic", textLogic);
}

bool LevelHub::Paused() const { return base::StateManager::Instance()->IsPaused(); }

float LevelHub::SpeedFactor() const { return levelLogic->matchData->match_speedFactor; }

game::MatchData* LevelHub::MatchData() const { return levelLogic ? levelLogic->matchData.get() : nullptr; }

game::GlobalData* LevelHub::GlobalData() const { return levelLogic ? levelLogic->globalData.get() : nullptr; }

}  // namespace game
