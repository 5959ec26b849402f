// One frame of a busy main stage, simulation only: N bullets in flight (the ship's shots going
// up into the enemies, the enemies' shots coming down; 75 to 1,200), 60 shooting enemies built
// from the shipped enemy templates with their colliders, and 40 live particle effects, with the
// shipped bullet and particle templates and balance. Budget: 150 µs per frame at 300 bullets,
// read from the median; a warm frame allocates nothing (allocs/frame); time/bullet shows how the
// cost grows.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/boot/GameBoot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Catalog.h"
#include "engine/data/JsonFields.h"
#include "engine/data/ObjectLoader.h"
#include "engine/data/PrefabLibrary.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/config/ConfigParticles.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/enemies/EnemyPiece.h"
#include "game/enemies/MainEnemy.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/ParticlesLogic.h"
#include "game/flow/TutorialData.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainBullet.h"
#include "game/main/MainShip.h"
#include "game/main/MainStage.h"
#include "game/stages/StageData.h"
#include "game/ui/UILogic.h"

#include "bench/AllocationCounter.h"

namespace {

constexpr int kEnemies = 60;
constexpr int kEffects = 40;

// The kinds that stand still and shoot when spawned without a path.
const char* const kEnemyTemplates[] = {"light", "medium", "heavy", "scout", "static", "catapult"};

class MainStageFrame {
 public:
  explicit MainStageFrame(int bulletCount) : bulletCount(bulletCount) {
    engine::Scene& scene = engine.scenes().activeScene();
    engine::LoadSceneJson(engine::ParseJsonText(R"({"objects": [
      {"name": "Hub", "components": [
        {"type": "LevelHub", "configLevel": "level", "configUI": "ui", "configText": "text",
         "configAudio": "audio", "configParticles": "particles", "configEnemies": "enemies",
         "configBullets": "bullets", "textLogic": "Hub"},
        {"type": "TextLogic", "currentLanguage": 0}]}]})",
                                                "bench.json"),
                          "bench.json", scene);
    scene.Activate();
    hub = game::LevelHub::Instance();

    logic = scene.CreateGameObject("Logic", nullptr, false)->AddComponent<game::LevelLogic>();
    logic->SetEnabled(false);  // the run record is set up here
    logic->invincible = true;  // the ship takes its hits without the run ending
    hub->levelLogic = logic;
    match = std::make_shared<game::MatchData>();
    match->tutorialData = std::make_shared<game::TutorialData>();
    match->tutorialData->stageMainBarsCompleted = true;
    match->ship_health = match->ship_maxHealth = 3;
    logic->matchData = match;
    hub->uiLogic = scene.CreateGameObject("UI", nullptr, false)->AddComponent<game::UILogic>();

    stage = scene.CreateGameObject("MainStage")->AddComponent<game::MainStage>();
    stage->SetEnabled(false);  // no waves: the field below is fixed
    stage->stageData = std::make_unique<game::StageData>();
    stage->stageData->stageStarted = true;
    logic->mainStage = stage;
    logic->currentStage = stage;
    engine::GameObject* shipObject = scene.CreateGameObject("Ship");
    shipObject->tag = "Ship";
    shipObject->transform().SetPosition({5.4f, 2.4f, 0.0f});
    shipObject->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
    ship = shipObject->AddComponent<game::MainShip>();
    ship->SetEnabled(false);
    stage->mainShip = ship;
    stage->ship = ship;

    particles = scene.CreateGameObject("Particles")->AddComponent<game::ParticlesLogic>();
    hub->particlesLogic = particles;
    enemies = scene.CreateGameObject("Enemies")->AddComponent<game::EnemiesLogic>();
    hub->enemiesLogic = enemies;
    bullets = scene.CreateGameObject("Bullets")->AddComponent<game::BulletsLogic>();
    hub->bulletsLogic = bullets;
    particles->Init();
    particles->FinishPrefill();
    enemies->Init();
    bullets->Init();

    // Ten rows of six over the upper field, too tough to die during the run.
    for (int i = 0; i < kEnemies; ++i) {
      const std::string name =
          std::string("enemies/") + kEnemyTemplates[i % std::size(kEnemyTemplates)];
      auto* t = engine::Catalog::Current().prefabs().Get(name)->GetComponent<game::MainEnemy>();
      game::MainEnemy* e = enemies->GetMainEnemy(t, stage->transform());
      e->mainStage = stage;
      e->parentStage = stage;
      e->SetPath(nullptr, false);
      e->transform()->SetPosition(
          {0.9f + 1.8f * static_cast<float>(i % 6), 9.0f + 0.9f * static_cast<float>(i / 6), 0.0f});
      e->ResetEnemy();
      e->SetPiecesHealth(1000000);
      field.push_back(e);
    }
    effectTemplates = {hub->configParticles->hit, hub->configParticles->destroy,
                       hub->configParticles->bulletAbsorb, hub->configParticles->bulletReflect};
    // Long enough for every pool to reach the most it ever holds at once.
    for (int i = 0; i < 2000; ++i) Frame();
  }

  void Frame() {
    // Keep the field full: shots up from the ship's row, enemy shots down from above.
    while (static_cast<int>(bullets->activeBullets.size()) < bulletCount) {
      const bool up = (shots++ % 2) == 0;
      const float x = rng.Range(0.3f, 10.5f);
      if (up)
        bullets->Shoot({x, 1.0f}, {0.0f, 1.0f}, ship->gameObject(), game::MainBulletType::SHIP1,
                       false);
      else
        bullets->Shoot({x, 19.0f}, {rng.Range(-0.2f, 0.2f), -1.0f}, nullptr,
                       game::MainBulletType::ENEMY_BULLET, false);
    }
    int live = 0;
    for (engine::Transform* child : particles->transform()->children())
      if (child->gameObject()->activeSelf()) ++live;
    for (; live < kEffects; ++live)
      // In turn, so each template keeps about a quarter of the effects alive.
      particles->ShowParticles(effectTemplates[shown++ % effectTemplates.size()],
                               {rng.Range(0.5f, 10.3f), rng.Range(2.0f, 18.0f)}, glm::vec4(1.0f),
                               glm::vec4(1.0f, 0.5f, 0.2f, 1.0f));
    platform.Advance(engine::HeadlessPlatform::kFrameTime);
    engine.Tick();
  }

  size_t effectsAlive() const {
    size_t n = 0;
    for (engine::Transform* child : particles->transform()->children())
      if (child->gameObject()->activeSelf()) ++n;
    return n;
  }

  // Nothing is drawn: sprite names only have to resolve, so 1x1 stand-ins take their place.
  static velmaric::BootOptions Boot() {
    engine::Log::SetEcho(false);
    velmaric::BootOptions o;
    o.seed = 7;
    o.standInSprites = true;
    return o;
  }

  const int bulletCount;
  engine::HeadlessPlatform platform;
  velmaric::GameBoot boot{platform, Boot()};
  engine::Engine& engine = boot.engine();
  engine::Physics2D& physics = boot.physics();
  engine::RandomStream rng{11};
  game::LevelHub* hub = nullptr;
  game::LevelLogic* logic = nullptr;
  std::shared_ptr<game::MatchData> match;
  game::MainStage* stage = nullptr;
  game::MainShip* ship = nullptr;
  game::ParticlesLogic* particles = nullptr;
  game::EnemiesLogic* enemies = nullptr;
  game::BulletsLogic* bullets = nullptr;
  std::vector<game::MainEnemy*> field;
  std::vector<engine::GameObject*> effectTemplates;
  long shots = 0;
  size_t shown = 0;
};

void BM_MainStageFrame(benchmark::State& state) {
  MainStageFrame frame(static_cast<int>(state.range(0)));
  const long before = bench::allocations.load();
  for (auto _ : state) frame.Frame();
  const long allocated = bench::allocations.load() - before;
  state.counters["allocs/frame"] =
      static_cast<double>(allocated) / static_cast<double>(state.iterations());
  // What the field held at the end: the load the frames carried.
  state.counters["bullets"] = static_cast<double>(frame.bullets->activeBullets.size());
  state.counters["effects"] = static_cast<double>(frame.effectsAlive());
  state.counters["colliders"] = static_cast<double>(frame.physics.colliderCount());
  // Seconds per frame per bullet.
  state.counters["time/bullet"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MainStageFrame)
    ->Arg(75)
    ->Arg(150)
    ->Arg(300)
    ->Arg(600)
    ->Arg(1200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
