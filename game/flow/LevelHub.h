#pragma once

#include "base/core/BaseSingleton.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigBullets.h"
#include "game/config/ConfigEnemies.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigParticles.h"
#include "game/config/ConfigRef.h"
#include "game/config/ConfigText.h"
#include "game/config/ConfigUI.h"

namespace game {

class LevelLogic;
class TextLogic;
class UILogic;

// The play scene's locator: the one link between components. Everything reaches the
// configuration and the shared logic components through LevelHub::Instance(). One per scene,
// never created on demand.
//
// In the scene: "configLevel": "level" and so on name data/config/*.json; "textLogic" is the
// path of the object holding the TextLogic.
//
// The logic components join the hub with their own code: levelLogic (its derived MatchData,
// GlobalData and SpeedFactor read through it), uiLogic, audioLogic, particlesLogic,
// enemiesLogic and bulletsLogic, in that order before textLogic; Paused comes with the state
// manager.
class LevelHub : public base::BaseSingleton<LevelHub> {
 public:
  ConfigRef<ConfigLevel> configLevel;
  ConfigRef<ConfigUI> configUI;
  ConfigRef<ConfigText> configText;
  ConfigRef<ConfigAudio> configAudio;
  ConfigRef<ConfigParticles> configParticles;
  ConfigRef<ConfigEnemies> configEnemies;
  ConfigRef<ConfigBullets> configBullets;
  LevelLogic* levelLogic = nullptr;
  UILogic* uiLogic = nullptr;
  TextLogic* textLogic = nullptr;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
