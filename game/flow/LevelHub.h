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

class AudioLogic;
class BulletsLogic;
class EnemiesLogic;
class GlobalData;
class LevelLogic;
class MatchData;
class ParticlesLogic;
class TextLogic;
class UILogic;

// The play scene's locator: the one link between components. Everything reaches the
// configuration and the shared logic components through LevelHub::Instance(). One per scene,
// never created on demand.
//
// In the scene: "configLevel": "level" and so on name data/config/*.json; "textLogic" is the
// path of the object holding the TextLogic.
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
  AudioLogic* audioLogic = nullptr;
  ParticlesLogic* particlesLogic = nullptr;
  EnemiesLogic* enemiesLogic = nullptr;
  BulletsLogic* bulletsLogic = nullptr;
  TextLogic* textLogic = nullptr;

  // Derived, read only. Paused is the state manager's; the rest read the level logic's records
  // (none while no level logic is set; SpeedFactor only while a run record exists).
  bool Paused() const;
  float SpeedFactor() const;
  game::MatchData* MatchData() const;
  game::GlobalData* GlobalData() const;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
