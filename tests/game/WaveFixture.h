#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Routine.h"
#include "engine/data/JsonFields.h"
#include "engine/data/PrefabLibrary.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/TutorialData.h"
#include "game/stages/EnemyPatternList.h"
#include "game/stages/StageBase.h"

namespace gametest {

// A test template: records what the stage asks of it.
class WaveEnemy : public game::EnemyBase {
 public:
  int pooled = 0;
  int fadedIn = 0;
  int fadedOut = 0;
  void PoolEnemy() override { ++pooled; }
  void TransitionPiecesIn() override { ++fadedIn; }
  void TransitionPiecesOut() override { ++fadedOut; }
};

// One SpawnEnemy call as the stage made it.
struct SpawnCall {
  std::string templateName;
  const game::EnemyPath* path = nullptr;
  bool infiniteLoop = false;
  int value = 0;
  float patternTime = 0.0f;
  int spawnedBefore = 0;  // the stage's spawnedEnemies during the call
  WaveEnemy* enemy = nullptr;
};

// A stage that puts one enemy on the field for every request, carrying its kind's balance
// record the way the pools' reset does, and counts the pattern switches.
class WaveStage : public game::StageBase {
 public:
  std::vector<SpawnCall> calls;
  int switchedPatterns = 0;

  void SwitchedPattern() override { ++switchedPatterns; }

  void SpawnEnemy(game::EnemyBase* enemyBase, const game::EnemyPath* path, bool infiniteLoop,
                  int value, std::vector<game::EnemyBase*>& spawned) override {
    auto* enemy = gameObject()
                      ->scene()
                      ->CreateGameObject(enemyBase->gameObject()->name + "(Spawn)")
                      ->AddComponent<WaveEnemy>();
    enemy->type = enemyBase->type;
    enemy->enemyData = *game::LevelHub::Instance()->configLevel->GetEnemyData(enemyBase->type);
    calls.push_back({enemyBase->gameObject()->name, path, infiniteLoop, value,
                     stageData->patternTime, stageData->spawnedEnemies, enemy});
    spawned.push_back(enemy);
  }
};

// Runs a routine to its end and says so.
inline engine::Routine RunAndMark(engine::Routine routine, bool* done) {
  co_await routine;
  *done = true;
}

// A hub with a balance record made here, a run record, and small stages whose pattern lists
// are inline JSON naming templates made in code ("prefab:test/scout" and so on).
class WaveFixture : public GameFixture {
 protected:
  static constexpr float kFrame = 1.0f / 30.0f;

  WaveFixture() {
    config = std::make_shared<game::ConfigLevel>();
    config->game_minIntensity = 0;
    config->game_maxIntensity = 100;
    // Intensity 0 unless a test says otherwise: no difficulty window.
    config->game_startIntensity = 0;
    config->game_intensityPerLevel = 0;
    config->mainParams.enemy_scout_data.coins = 1;
    config->mainParams.enemy_light_data.coins = 2;
    config->mainParams.enemy_heavy_data.coins = 5;
    config->mainParams.enemy_rock_data.coins = 7;  // a prop
    config->mainParams.enemy_rune_data.coins = 9;
    hub = MakeHub(config);
    ui = std::make_shared<game::ConfigUI>();
    ui->waitLevelTextTime = 0.5f;
    hub->configUI.Set(ui, "test");

    engine::GameObject* logicObject = scene().CreateGameObject("Logic", nullptr, false);
    logic = logicObject->AddComponent<game::LevelLogic>();
    logic->SetEnabled(false);  // no start-up routine: the tests own the run record
    hub->levelLogic = logic;
    match = std::make_shared<game::MatchData>();
    match->tutorialData = std::make_shared<game::TutorialData>();
    match->tutorialData->firstLevelCompleted = true;
    logic->matchData = match;

    Template("test/scout", game::EnemyType::MAIN_SCOUT);
    Template("test/light", game::EnemyType::MAIN_LIGHT);
    Template("test/heavy", game::EnemyType::MAIN_HEAVY);
    Template("test/rock", game::EnemyType::MAIN_ROCK);
    Template("test/rune", game::EnemyType::MAIN_RUNE);
  }

  WaveEnemy* Template(const std::string& name, game::EnemyType type) {
    auto* t = engine.prefabs().Create(name)->AddComponent<WaveEnemy>();
    t->type = type;
    return t;
  }

  static std::shared_ptr<game::EnemyPatternList> ParseList(const std::string& json) {
    auto list = std::make_shared<game::EnemyPatternList>();
    game::EnemyPatternList::LoadJson(engine::ParseJsonText(json, "inline.json"), "inline.json",
                                     *list);
    return list;
  }

  // A live stage of the type: reset (which shuffles), then given the list in the order
  // written, so ties are predictable.
  WaveStage* MakeStage(game::StageType type, const std::string& listJson) {
    auto* stage = scene().CreateGameObject("Stage", nullptr, false)->AddComponent<WaveStage>();
    stage->stageType = type;
    stage->ResetStage();
    stage->enemyPatterns.Set(ParseList(listJson), "inline");
    stage->gameObject()->SetActive(true);
    stage->stageData->stageStarted = true;
    return stage;
  }

  // Starts SpawnEnemies on the stage; the flag goes up when the routine has ended.
  std::shared_ptr<bool> StartSpawnEnemies(WaveStage* stage) {
    auto done = std::make_shared<bool>(false);
    stage->StartRoutine(RunAndMark(stage->SpawnEnemies(), done.get()));
    return done;
  }

  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 30.0 + 0.5)); }

  std::shared_ptr<game::ConfigLevel> config;
  std::shared_ptr<game::ConfigUI> ui;
  std::shared_ptr<game::MatchData> match;
  game::LevelHub* hub = nullptr;
  game::LevelLogic* logic = nullptr;
};

}  // namespace gametest
