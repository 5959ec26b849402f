#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Routine.h"
#include "engine/data/JsonFields.h"
#include "engine/data/PrefabLibrary.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/TutorialData.h"
#include "game/main/MainStage.h"
#include "game/stages/EnemyPatternList.h"
#include "game/stages/ShipBase.h"
#include "game/stages/StageBase.h"
#include "game/ui/UILogic.h"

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

  // Standing in for the main stage, it opens its visits the main stage's way.
  engine::Routine OpenVisit(bool& drawPatterns) override {
    if (stageType == game::StageType::MAIN)
      co_await game::MainStage::OpenMainVisit(*this, drawPatterns);
  }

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

// A path point at (x, y), waiting w seconds there and looping back to point l (-1: none).
inline game::EnemyPathPoint Point(float x, float y, float w = 0.0f, int l = -1) {
  game::EnemyPathPoint p;
  p.p = {x, y};
  p.w = w;
  p.l = l;
  return p;
}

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
    config->styleParams.oneDimension_extraMainPatterns = 1.5f;
    config->mainParams.Record(game::EnemyType::MAIN_SCOUT).coins = 1;
    config->mainParams.Record(game::EnemyType::MAIN_LIGHT).coins = 2;
    config->mainParams.Record(game::EnemyType::MAIN_HEAVY).coins = 5;
    config->mainParams.Record(game::EnemyType::MAIN_ROCK).coins = 7;  // a prop
    config->mainParams.Record(game::EnemyType::MAIN_RUNE).coins = 9;
    hub = MakeHub(config);
    ui = std::make_shared<game::ConfigUI>();
    ui->waitLevelTextTime = 0.5f;
    hub->configUI.Set(ui, "test");

    logic = MakeRunController(hub);
    match = logic->matchData;
    match->tutorialData->firstLevelCompleted = true;

    Template("test/scout", game::EnemyType::MAIN_SCOUT);
    Template("test/light", game::EnemyType::MAIN_LIGHT);
    Template("test/heavy", game::EnemyType::MAIN_HEAVY);
    Template("test/rock", game::EnemyType::MAIN_ROCK);
    Template("test/rune", game::EnemyType::MAIN_RUNE);
  }

  WaveEnemy* Template(const std::string& name, game::EnemyType type) {
    auto* t = catalog.prefabs().Create(name)->AddComponent<WaveEnemy>();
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

// The wave fixture with what enemies meet on the field: the design rectangle, the UI logic
// that tells what is inside it, the pools, a live main stage with its ship and the level
// logic pointing at it, and enemies with pieces built in code.
class EnemyFixture : public WaveFixture {
 protected:
  EnemyFixture() {
    ui->screenWidth = 10.8f;
    ui->screenHeight = 19.2f;
    hub->uiLogic = scene().CreateGameObject("UI")->AddComponent<game::UILogic>();
    hub->enemiesLogic = scene().CreateGameObject("Enemies")->AddComponent<game::EnemiesLogic>();
    match->match_speedFactor = 1.0f;
    mainStage = MakeFieldStage(game::StageType::MAIN);
    ship = scene().CreateGameObject("Ship")->AddComponent<game::ShipBase>();
    ship->transform()->SetPosition({5.4f, 2.4f, 0.0f});
    mainStage->ship = ship;
    logic->currentStage = mainStage;
  }

  // A started stage of the type with an empty record and no patterns.
  WaveStage* MakeFieldStage(game::StageType type) {
    auto* stage = scene().CreateGameObject("Stage", nullptr, false)->AddComponent<WaveStage>();
    stage->stageType = type;
    stage->ResetStage();
    stage->gameObject()->SetActive(true);
    stage->stageData->stageStarted = true;
    return stage;
  }

  // Gives the enemy count pieces: children "Piece0"... with a sprite renderer and the three
  // looks, in the enemy's own scene (the active one or the template store).
  template <class T>
  T* AddPieces(T* enemy, int count) {
    engine::GameObject* root = enemy->gameObject();
    for (int i = 0; i < count; ++i) {
      engine::GameObject* object =
          root->scene()->CreateGameObject("Piece" + std::to_string(i), root);
      auto* piece = object->AddComponent<game::EnemyPiece>();
      piece->parentEnemy = enemy;
      piece->spriteRenderer = object->AddComponent<engine::SpriteRenderer>();
      piece->healthySprite = Look(kHealthy);
      piece->damagedSprite = Look(kDamaged);
      piece->veryDamagedSprite = Look(kVeryDamaged);
      enemy->pieces.push_back(piece);
    }
    return enemy;
  }

  // A template of class T in the prefab library with count pieces.
  template <class T>
  T* MakeTemplate(const std::string& name, game::EnemyType type, int count) {
    auto* t = catalog.prefabs().Create(name)->AddComponent<T>();
    t->type = type;
    return AddPieces(t, count);
  }

  // An enemy of class T on the field, spawned by stage (the main stage unless given).
  template <class T>
  T* MakeEnemy(game::EnemyType type, int count, game::StageBase* stage = nullptr) {
    auto* e = scene().CreateGameObject("Enemy")->AddComponent<T>();
    e->type = type;
    e->parentStage = stage ? stage : mainStage;
    AddPieces(e, count);
    if (e->parentStage) e->parentStage->AddEnemy(e);
    return e;
  }

  // The three looks of every piece: sprites of the tree, so that copies resolve them.
  static constexpr const char* kHealthy = "fx/dot";
  static constexpr const char* kDamaged = "fx/spark";
  static constexpr const char* kVeryDamaged = "fx/square";
  static engine::SpriteRef Look(const char* name) {
    engine::SpriteRef ref(name);
    ref.Resolve();
    return ref;
  }

  WaveStage* mainStage = nullptr;
  game::ShipBase* ship = nullptr;
};

}  // namespace gametest
