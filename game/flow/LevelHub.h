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
#include "game/flow/GameEvents.h"

namespace engine {
class Scene;
}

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
// never created on demand: it is resolved when the scene loads (its Awake), and asking for it
// where there is none stops the program with a clear error instead of letting the game run on
// without reacting. Tools that outlive the play scene use TryInstance().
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
  // Gameplay raises these; the UI listens.
  GameEvents events;

  // Makes the texts read their language from this scene's text logic.
  LevelHub();

  // The play scene's hub; throws std::logic_error where the scene has none.
  static LevelHub* Instance();

  // The load check of every scene the programs load: a scene holding any of the game's
  // components holds a hub, so a scene built without one stops at its load, not at the first
  // component that asks. Empty when the scene is sound.
  static std::string SceneProblem(const engine::Scene& scene);

  // Derived, read only, safe at any time. Paused is the state manager's (false while there is
  // none); the records are the level logic's (none before they exist); the speed factor is the
  // run record's, 1 before the first run.
  bool Paused() const;
  float SpeedFactor() const;
  game::MatchData* MatchData() const;
  game::GlobalData* GlobalData() const;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
