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
#include "game/flow/HubLink.h"

namespace engine {
class Scene;
}

namespace game {

class AudioLogic;
class BulletsLogic;
class CircleStage;
class EnemiesLogic;
class GlobalData;
class LevelLogic;
class MainStage;
class MatchData;
class ParticlesLogic;
class StageBase;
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
  // The run's logic: the level logic, the UI and the music exist in the play scene only; the
  // rest in every scene with a hub (the gallery too).
  HubLink<LevelLogic> levelLogic{"levelLogic"};
  HubLink<UILogic> uiLogic{"uiLogic"};
  HubLink<AudioLogic> audioLogic{"audioLogic"};
  HubLink<ParticlesLogic> particlesLogic{"particlesLogic"};
  HubLink<EnemiesLogic> enemiesLogic{"enemiesLogic"};
  HubLink<BulletsLogic> bulletsLogic{"bulletsLogic"};
  HubLink<TextLogic> textLogic{"textLogic"};
  // Gameplay raises these; the UI listens.
  GameEvents events;

  // Makes the texts read their language from this scene's text logic.
  LevelHub();

  // The play scene's hub; throws std::logic_error where the scene has none.
  static LevelHub* Instance();

  // The load check of every scene the programs load: a scene holding any of the game's
  // components holds a hub, and the hub names every configuration record and the logic every
  // scene with a hub has (a play scene, recognised by its level logic, also its UI and music),
  // so a scene built without them stops at its load, not at the first component that asks.
  // Empty when the scene is sound.
  static std::string SceneProblem(const engine::Scene& scene);

  // Derived, read only, safe at any time. Paused is the state manager's (false while there is
  // none); the records are the level logic's (none before they exist, nor in a scene without a
  // run); the speed factor is the run record's, 1 before the first run; the stages are the
  // level logic's (none in a scene without a run).
  bool Paused() const;
  float SpeedFactor() const;
  game::MatchData* MatchData() const;
  game::GlobalData* GlobalData() const;
  StageBase* CurrentStage() const;
  game::MainStage* MainStage() const;
  game::CircleStage* CircleStage() const;

  void Fields(engine::FieldVisitor& v) override;

 private:
  // The first record or link a scene must name and this hub lacks; empty when it lacks none.
  std::string MissingPart() const;
};

}  // namespace game
