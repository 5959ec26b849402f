#include "game/flow/LevelHub.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/core/StateManager.h"
#include "base/core/TypeName.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/TextTranslation.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/AudioLogic.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/ParticlesLogic.h"
#include "game/flow/TextLogic.h"
#include "game/main/BulletsLogic.h"
#include "game/ui/UILogic.h"

namespace game {

namespace {

// Texts also show outside a play scene (the tools): English there.
TextLanguage HubLanguage() {
  const LevelHub* hub = LevelHub::TryInstance();
  return hub && hub->textLogic ? hub->textLogic->currentLanguage : TextLanguage::EN;
}

// Everything of the game's own namespace takes from the hub. Every compiler the game builds
// with mangles a type of namespace game as "N4game...E".
bool IsGameType(const std::type_info& type) {
  return std::string_view(type.name()).substr(0, 6) == "N4game";
}

}  // namespace

LevelHub::LevelHub() { TextTranslation::SetLanguageSource(&HubLanguage); }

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

LevelHub* LevelHub::Instance() {
  if (LevelHub* hub = TryInstance()) return hub;
  throw std::logic_error("no LevelHub in the scene: the play scene's components need its hub");
}

std::string LevelHub::SceneProblem(const engine::Scene& scene) {
  const engine::Component* gameComponent = nullptr;
  std::vector<engine::Component*> all;
  for (const engine::GameObject* root : scene.roots()) {
    all.clear();
    root->GetComponentsInChildren<engine::Component>(all, true);
    for (const engine::Component* c : all) {
      if (dynamic_cast<const LevelHub*>(c)) return "";
      if (!gameComponent && IsGameType(typeid(*c))) gameComponent = c;
    }
  }
  if (!gameComponent) return "";
  return "the scene holds game components (" + base::TypeName(typeid(*gameComponent)) + " on '" +
         gameComponent->gameObject()->name + "') but no LevelHub";
}

bool LevelHub::Paused() const {
  base::StateManager* state = base::StateManager::Existing();
  return state && state->IsPaused();
}

float LevelHub::SpeedFactor() const {
  const game::MatchData* match = MatchData();
  return match ? match->match_speedFactor : 1.0f;
}

game::MatchData* LevelHub::MatchData() const {
  return levelLogic ? levelLogic->matchData.get() : nullptr;
}

game::GlobalData* LevelHub::GlobalData() const {
  return levelLogic ? levelLogic->globalData.get() : nullptr;
}

}  // namespace game
