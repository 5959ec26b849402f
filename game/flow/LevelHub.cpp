/*
 * Ties a scene to its configuration records and shared logic components, and checks that tie when
 * a scene loads. Fields exposes the records and links by name, and SceneProblem then finds the hub
 * and has MissingPart report the first gap. The derived accessors look at levelLogic through
 * find(), so they answer null or a default where there is no run, while Instance() throws without
 * a hub. Nothing about the run is cached here: each call sees the record or stage that is current
 * at that moment.
 */
#include "game/flow/LevelHub.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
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
  // find() is used because reaching through an unset link with -> would throw, and a text must
  // still get a language when the hub has no text logic.
  const TextLogic* text = hub ? hub->textLogic.find() : nullptr;
  return text ? text->currentLanguage : TextLanguage::EN;
}

// Everything of the game's own namespace takes from the hub. Every compiler the game builds
// with mangles a type of namespace game as "N4game...E".
bool IsGameType(const std::type_info& type) {
  // The 4 is the length of "game", so game::LevelHub, mangled as N4game8LevelHubE, matches, while
  // a longer namespace name starts with another number. A name shorter than six characters is
  // compared whole and simply fails.
  return std::string_view(type.name()).substr(0, 6) == "N4game";
}

}  // namespace

// The registered function looks the hub up on each call and keeps no pointer to this one, so the
// source stays usable after this hub is gone.
LevelHub::LevelHub() { TextTranslation::SetLanguageSource(&HubLanguage); }

void LevelHub::Fields(engine::FieldVisitor& v) {
  v("configLevel", configLevel);
  v("configUI", configUI);
  v("configText", configText);
  v("configAudio", configAudio);
  v("configParticles", configParticles);
  v("configEnemies", configEnemies);
  v("configBullets", configBullets);
  // slot() hands out the raw pointer by reference, which lets the visitor fill the link;
  // operator-> would throw on a link still unset.
  v("levelLogic", levelLogic.slot());
  v("uiLogic", uiLogic.slot());
  v("audioLogic", audioLogic.slot());
  v("particlesLogic", particlesLogic.slot());
  v("enemiesLogic", enemiesLogic.slot());
  v("bulletsLogic", bulletsLogic.slot());
  v("textLogic", textLogic.slot());
}

LevelHub* LevelHub::Instance() {
  if (LevelHub* hub = TryInstance()) return hub;
  throw std::logic_error("no LevelHub in the scene: the play scene's components need its hub");
}

std::string LevelHub::MissingPart() const {
  const std::pair<const char*, bool> records[] = {
      {"configLevel", configLevel.empty()},         {"configUI", configUI.empty()},
      {"configText", configText.empty()},           {"configAudio", configAudio.empty()},
      {"configParticles", configParticles.empty()}, {"configEnemies", configEnemies.empty()},
      {"configBullets", configBullets.empty()}};
  for (const auto& [name, missing] : records)
    if (missing) return name;
  // Every scene with a hub shows enemies, bullets, effects and texts; one with a run also
  // its panels and music.
  const bool run = levelLogic.find() != nullptr;
  // The UI and music links count as missing only when level logic is set. A gallery hub without
  // levelLogic therefore passes with uiLogic unset, while a play scene's hub is reported as
  // lacking "uiLogic".
  const std::pair<const char*, bool> links[] = {{particlesLogic.name(), !particlesLogic.find()},
                                                {enemiesLogic.name(), !enemiesLogic.find()},
                                                {bulletsLogic.name(), !bulletsLogic.find()},
                                                {textLogic.name(), !textLogic.find()},
                                                {uiLogic.name(), run && !uiLogic.find()},
                                                {audioLogic.name(), run && !audioLogic.find()}};
  for (const auto& [name, missing] : links)
    if (missing) return name;
  return "";
}

std::string LevelHub::SceneProblem(const engine::Scene& scene) {
  const engine::Component* gameComponent = nullptr;
  std::vector<engine::Component*> all;
  for (const engine::GameObject* root : scene.roots()) {
    all.clear();
    root->GetComponentsInChildren<engine::Component>(all, true);
    for (const engine::Component* c : all) {
      // The first hub met settles the answer for the whole scene; the walk ends there, sound or
      // not.
      if (const auto* hub = dynamic_cast<const LevelHub*>(c)) {
        const std::string missing = hub->MissingPart();
        if (missing.empty()) return "";
        return "the LevelHub on '" + hub->gameObject()->name + "' names no " + missing;
      }
      // Only the first game component is kept, for the message. The walk must still go on, since
      // the hub may sit on a later object.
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

// The return type is written game::MatchData because inside the class the plain name means this
// method. The pointer does not own the record: LevelLogic replaces it at every run start, so ask
// again instead of keeping it across runs.
game::MatchData* LevelHub::MatchData() const {
  const LevelLogic* logic = levelLogic.find();
  return logic ? logic->matchData.get() : nullptr;
}

game::GlobalData* LevelHub::GlobalData() const {
  const LevelLogic* logic = levelLogic.find();
  return logic ? logic->globalData.get() : nullptr;
}

StageBase* LevelHub::CurrentStage() const {
  const LevelLogic* logic = levelLogic.find();
  return logic ? logic->currentStage : nullptr;
}

game::MainStage* LevelHub::MainStage() const {
  const LevelLogic* logic = levelLogic.find();
  return logic ? logic->mainStage : nullptr;
}

game::CircleStage* LevelHub::CircleStage() const {
  const LevelLogic* logic = levelLogic.find();
  return logic ? logic->circleStage : nullptr;
}

}  // namespace game
