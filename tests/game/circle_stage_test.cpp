#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "base/effects/BaseTransition2D.h"
#include "engine/data/PrefabLibrary.h"
#include "engine/physics/Physics2D.h"
#include "game/config/ConfigEnemies.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/enemies/EnemyPiece.h"
#include "game/side/circle/CircleCoin.h"
#include "game/side/circle/CircleEnemy.h"
#include "game/side/circle/CircleExpand.h"
#include "game/side/circle/CircleShip.h"
#include "game/stages/EnemyPatternList.h"

namespace gametest {
namespace {

using game::CircleCoin;
using game::CircleEnemy;
using game::CircleExpand;
using game::CircleStage;

constexpr float kFrame = 1.0f / 30.0f;

// Holds a stage open: the wrap-up waits while it is on the field.
class Holder : public game::EnemyBase {
 public:
  void PoolEnemy() override {}
};

// The turn of an angle into (-180, 180].
float Wrap(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a <= -180.0f) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

// The play scene's circle stage, started on a returning player's save.
class CircleStageTest : public LevelFixture {
 protected:
  void SetUp() override {
    SaveRecord([](game::GlobalData& g) {
      game::TutorialData& t = g.tutorialData;
      for (bool game::TutorialData::*flag :
           {&game::TutorialData::stageMainHoldCompleted,
            &game::TutorialData::stageMainShootCompleted,
            &game::TutorialData::stageMainShieldCompleted,
            &game::TutorialData::stageMainBarsCompleted,
            &game::TutorialData::stageMainChargeCompleted, &game::TutorialData::stageDodgeCompleted,
            &game::TutorialData::stageMirrorCompleted, &game::TutorialData::stageCircleCompleted,
            &game::TutorialData::firstLevelCompleted})
        t.*flag = true;
    });
    StartLevel("en");
    stage = logic->circleStage;
    match().match_speedFactor = 1.0f;
  }

  // The circle stage made current and started, its intensity and speed factor settled for
  // the visit (two seconds after the start). Without its patterns it spawns nothing by itself,
  // and a stand-in enemy keeps it from wrapping up.
  void StartCircle(bool withPatterns) {
    if (!withPatterns) stage->enemyPatterns.Set(nullptr, "");
    logic->SwitchStage(game::StageType::CIRCLE);
    if (!withPatterns) stage->AddEnemy(scene().CreateGameObject("Holder")->AddComponent<Holder>());
    StepSeconds(kSettled);
    ASSERT_TRUE(stage->stageStarted());
  }
  static constexpr double kSettled = 2.2;

  CircleEnemy* Template(const std::string& name) {
    return catalog.prefabs().Get("circle/" + name)->GetComponent<CircleEnemy>();
  }

  std::vector<game::EnemyBase*> Spawn(const std::string& name, int value = 0) {
    std::vector<game::EnemyBase*> ring;
    stage->SpawnEnemy(Template(name), nullptr, false, value, ring);
    return ring;
  }

  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 30.0 + 0.5)); }

  glm::vec2 Centre() const { return glm::vec2(stage->container->transform().position()); }

  // Made before the scene, so its colliders register with it.
  engine::Physics2D physics{engine};
  CircleStage* stage = nullptr;
};

// --- Holds ---------------------------------------------------------------------------------

TEST_F(CircleStageTest, HoldsTurnTheContainerAndTheBackgroundAndBothButtonsCancelOut) {
  StartCircle(false);
  struct Case {
    bool left, right;
    float sign;
  };
  const float perFrame = kFrame * 1.5f * hub->configLevel->circleParams.rotateSpeed;
  ASSERT_GT(perFrame, 0.0f);
  match().match_speedFactor = 1.5f;
  for (const Case c : {Case{true, false, 1.0f}, Case{false, true, -1.0f}, Case{true, true, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.left) + std::to_string(c.right));
    const float before = stage->stageAngle;
    if (c.left) stage->PressLeft();
    if (c.right) stage->PressRight();
    Step(6);
    stage->ReleaseLeft();
    stage->ReleaseRight();
    EXPECT_NEAR(stage->stageAngle - before, c.sign * 6.0f * perFrame, 1e-3f);
    EXPECT_NEAR(stage->container->transform().localEulerAngles().z, stage->stageAngle, 1e-4f);
    EXPECT_NEAR(stage->rotateBackground->transform().localEulerAngles().z, stage->stageAngle,
                1e-4f);
  }
  // The next visit starts square.
  stage->CleanStage();
  logic->SwitchStage(game::StageType::CIRCLE);
  EXPECT_EQ(stage->stageAngle, 0.0f);
  EXPECT_EQ(stage->container->transform().localEulerAngles().z, 0.0f);
}

// --- The barrel ----------------------------------------------------------------------------

TEST_F(CircleStageTest,
       TheFirstPatternTurnsTheBarrelUpAndEveryLaterOneReversesItAcrossVisitsAndRuns) {
  EXPECT_FALSE(stage->spinLeft);
  // The real waves: until the first pattern the barrel stands still, then it turns upward.
  StartCircle(true);
  while (data(stage).activeEnemies.empty()) Step(1);
  EXPECT_TRUE(stage->spinLeft);
  const float base = hub->configLevel->circleParams.barrelRotateSpeed;
  EXPECT_GE(stage->spinSpeed, 0.75f * base);
  EXPECT_LE(stage->spinSpeed, base);
  // Half a second is twenty-five fixed steps.
  const float before = stage->barrelAngle;
  Step(15);
  EXPECT_NEAR(stage->barrelAngle - before, 0.5f * hub->SpeedFactor() * stage->spinSpeed, 1e-2f);

  // Every later pattern reverses it, whatever happens between: a new visit, a new run.
  bool expected = stage->spinLeft;
  for (int i = 0; i < 6; ++i) {
    if (i == 2) logic->SwitchStage(game::StageType::CIRCLE);
    if (i == 4) logic->ResetStages();
    stage->SwitchedPattern();
    expected = !expected;
    EXPECT_EQ(stage->spinLeft, expected) << i;
  }
}

// --- Ring spawn ----------------------------------------------------------------------------

TEST_F(CircleStageTest, ARingCoversTheCircleEvenlyAndItsCoinsSitAtTheHalfSteps) {
  StartCircle(false);
  stage->barrelAngle = 17.0f;
  for (const char* name : {"ring6", "ring8", "ring10", "ring12", "ring16"}) {
    SCOPED_TRACE(name);
    data(stage).spawnedEnemies = 0;  // the first ring of a visit always brings coins
    data(stage).activeCoins.clear();
    const int d = Template(name)->divisions;
    std::vector<game::EnemyBase*> ring = Spawn(name);
    ASSERT_EQ(static_cast<int>(ring.size()), d);
    ASSERT_EQ(static_cast<int>(data(stage).activeCoins.size()), d);
    const float step = 360.0f / static_cast<float>(d);
    for (int i = 0; i < d; ++i) {
      auto* e = static_cast<CircleEnemy*>(ring[i]);
      auto* coin = static_cast<CircleCoin*>(data(stage).activeCoins[i]);
      EXPECT_NEAR(Wrap(e->angle - 17.0f - step * i), 0.0f, 1e-3f) << i;
      EXPECT_NEAR(Wrap(coin->angle - e->angle - step * 0.5f), 0.0f, 1e-3f) << i;
      EXPECT_EQ(e->divisions, d);
      EXPECT_EQ(e->parentStage, stage);
      // Born at the centre.
      EXPECT_NEAR(glm::distance(glm::vec2(e->transform()->position()), Centre()), 0.0f, 1e-4f);
    }
    for (game::EnemyBase* e : ring) e->PoolEnemy();
    for (game::CoinBase* c : data(stage).activeCoins) c->PoolCoin();
  }
}

TEST_F(CircleStageTest, EitherEveryObstacleOfARingBringsACoinOrNoneDoes) {
  StartCircle(false);
  struct Case {
    int frequency, spawned;
    bool coins;
  };
  const Case cases[] = {{2, 0, true},  {2, 1, false}, {2, 4, true},   {3, 3, true},
                        {3, 4, false}, {0, 0, true},  {0, 1, false},  {0, 6, false},
                        {1, 5, true},  {-1, 5, true}, {-2, 3, false}, {-2, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frequency) + " " + std::to_string(c.spawned));
    hub->configLevel->circleParams.spawnCoinFrequency = c.frequency;
    data(stage).spawnedEnemies = c.spawned;
    data(stage).activeCoins.clear();
    std::vector<game::EnemyBase*> ring = Spawn("ring8");
    EXPECT_EQ(data(stage).activeCoins.size(), c.coins ? ring.size() : 0u);
    for (game::EnemyBase* e : ring) e->PoolEnemy();
    for (game::CoinBase* coin : data(stage).activeCoins) coin->PoolCoin();
  }
}

TEST_F(CircleStageTest, ValueZeroKeepsEveryObstacleAtSizeOneAndFiftyGrowsThemByUpToHalf) {
  StartCircle(false);
  struct Case {
    int value;
    float most;
  };
  for (const Case c : {Case{0, 1.0f}, Case{25, 1.25f}, Case{50, 1.5f}}) {
    SCOPED_TRACE(c.value);
    float low = 10.0f, high = 0.0f;
    for (int r = 0; r < 5; ++r) {
      for (game::EnemyBase* e : Spawn("ring16", c.value)) {
        const glm::vec3 s = e->transform()->localScale();
        EXPECT_EQ(s.x, s.y);
        low = std::min(low, s.x);
        high = std::max(high, s.x);
        e->PoolEnemy();
      }
    }
    EXPECT_GE(low, 1.0f);
    EXPECT_LE(high, c.most + 1e-6f);
    // Each obstacle draws its own size: eighty of them spread over the range.
    if (c.value > 0) {
      EXPECT_LT(low, 1.0f + (c.most - 1.0f) * 0.2f);
      EXPECT_GT(high, 1.0f + (c.most - 1.0f) * 0.8f);
    } else {
      EXPECT_EQ(high, 1.0f);
    }
  }
}

// --- Flight ----------------------------------------------------------------------------------

TEST_F(CircleStageTest, ObstaclesFlyOutSpinTurnWithTheContainerAndLeaveAScreenHeightAway) {
  StartCircle(false);
  match().match_speedFactor = 2.0f;
  stage->spinLeft = false;
  // The ship sits in the middle of a gap once the hold below has turned the ring by 36 degrees.
  const float hold = 3.0f * kFrame * 2.0f * hub->configLevel->circleParams.rotateSpeed;
  stage->barrelAngle = 270.0f + 30.0f - hold;
  std::vector<game::EnemyBase*> ring = Spawn("ring6");
  for (game::EnemyBase* e : ring) stage->AddEnemy(e);
  auto* first = static_cast<CircleEnemy*>(ring[0]);
  const float speed = first->enemyData.speed;
  ASSERT_GT(speed, 0.0f);
  StepSeconds(0.5);
  // Fixed steps of 0.02 s at twice the pace: one second of flight.
  EXPECT_NEAR(first->Distance(), speed * 1.0f, speed * 0.05f);
  EXPECT_LT(first->transform()->localEulerAngles().z, -80.0f);  // spun the other way round

  // A hold turns the whole ring about the centre.
  stage->PressLeft();
  Step(3);
  stage->ReleaseLeft();
  Step(1);
  for (game::EnemyBase* e : ring) {
    auto* o = static_cast<CircleEnemy*>(e);
    const float theta = (stage->stageAngle + o->angle) * 0.017453292f;
    const glm::vec2 expected =
        Centre() + o->Distance() * glm::vec2(std::cos(theta), std::sin(theta));
    EXPECT_NEAR(glm::distance(glm::vec2(o->transform()->position()), expected), 0.0f, 1e-3f);
  }

  const float height = hub->configUI->screenHeight;
  StepSeconds(height / speed / 2.0f - 1.0f);
  EXPECT_EQ(data(stage).activeEnemies.size(), 7u);  // the holder and the ring
  StepSeconds(0.6);
  EXPECT_EQ(data(stage).activeEnemies.size(), 1u);
  for (game::EnemyBase* e : ring) EXPECT_FALSE(e->gameObject()->activeSelf());
}

// --- The ship --------------------------------------------------------------------------------

TEST_F(CircleStageTest, TheShipBreaksThePieceItTouchesAndPaysForItAndTakesTheCoinsItTouches) {
  StartCircle(false);
  const int lost = hub->configLevel->upgradeParams.coins_lostCoinsOtherStages;
  ASSERT_GT(lost, 0);
  // With the container turned, the way down to the ship is another angle.
  stage->PressLeft();
  Step(4);
  stage->ReleaseLeft();
  ASSERT_NE(stage->stageAngle, 0.0f);
  const float down = -90.0f - stage->stageAngle;
  // One obstacle or coin of a fresh ring flies at the ship; the rest go back at once.
  auto flyAtTheShip = [&](bool coin) -> engine::Component* {
    data(stage).spawnedEnemies = 0;
    data(stage).activeCoins.clear();
    std::vector<game::EnemyBase*> ring = Spawn("ring8");
    engine::Component* aimed = nullptr;
    if (coin) {
      auto* c = static_cast<CircleCoin*>(data(stage).activeCoins[0]);
      c->angle = down;
      aimed = c;
      data(stage).activeCoins = {c};
    } else {
      auto* o = static_cast<CircleEnemy*>(ring[0]);
      o->angle = down;
      stage->AddEnemy(o);
      aimed = o;
      for (game::CoinBase* c : data(stage).activeCoins) c->PoolCoin();
      data(stage).activeCoins.clear();
    }
    for (size_t i = coin ? 0 : 1; i < ring.size(); ++i) ring[i]->PoolEnemy();
    for (int t = 0; t < 4 * 30 && aimed->gameObject()->activeSelf(); ++t) Step(1);
    return aimed;
  };

  struct Case {
    float coinsBefore;
    float coinsAfter;
  };
  for (const Case c : {Case{5.0f, 5.0f - lost}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.coinsBefore);
    match().ship_coins = c.coinsBefore;
    auto* hit = static_cast<CircleEnemy*>(flyAtTheShip(false));
    EXPECT_FALSE(hit->gameObject()->activeSelf());
    EXPECT_EQ(hit->pieces[0]->health, 0);
    EXPECT_LT(hit->Distance(), hub->configUI->screenHeight);  // broken, not flown off
    EXPECT_EQ(std::count(data(stage).activeEnemies.begin(), data(stage).activeEnemies.end(), hit),
              0);
    EXPECT_FLOAT_EQ(match().ship_coins, c.coinsAfter);
  }

  match().ship_coins = 3.0f;
  const float collected = match().match_coinsCollected;
  auto* coin = static_cast<CircleCoin*>(flyAtTheShip(true));
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_LT(coin->distance, hub->configUI->screenHeight);
  EXPECT_FLOAT_EQ(match().ship_coins, 4.0f);
  EXPECT_FLOAT_EQ(match().match_coinsCollected, collected + 1.0f);
  EXPECT_TRUE(data(stage).activeCoins.empty());
  // The ship's health is never at stake here.
  EXPECT_EQ(match().ship_health, match().ship_maxHealth);
}

// --- Expanding rings -----------------------------------------------------------------------

TEST_F(CircleStageTest, ExpandingRingsAreReusedBeforeNewOnesAreMadeAndTheListNeverShrinks) {
  StartCircle(false);
  // The first ring comes one second after the start (1.5 s after the init), then one every
  // two seconds.
  EXPECT_TRUE(stage->circleExpandList.empty());
  StepSeconds(0.4);
  ASSERT_EQ(stage->circleExpandList.size(), 1u);
  CircleExpand* first = stage->circleExpandList[0];
  EXPECT_TRUE(first->gameObject()->activeSelf());
  EXPECT_EQ(first->transform()->parent(), &stage->container->transform());

  std::set<CircleExpand*> seen(stage->circleExpandList.begin(), stage->circleExpandList.end());
  size_t largest = 1;
  for (int t = 0; t < 20 * 30; ++t) {
    // Just before a new ring starts, any inactive ring in the list will be the one reused.
    const size_t before = stage->circleExpandList.size();
    const bool spare = std::any_of(stage->circleExpandList.begin(), stage->circleExpandList.end(),
                                   [](CircleExpand* r) { return !r->gameObject()->activeSelf(); });
    Step(1);
    ASSERT_GE(stage->circleExpandList.size(), before);
    if (spare) {
      EXPECT_EQ(stage->circleExpandList.size(), before) << t;
    }
    largest = std::max(largest, stage->circleExpandList.size());
    for (CircleExpand* r : stage->circleExpandList) seen.insert(r);
  }
  // A ring lives longer than the two seconds between rings but not twice that: two suffice.
  EXPECT_EQ(largest, 2u);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(CircleStageTest, RingsKeepGrowingWhileTheyLeaveAfterTheEndAndTheCleanSwitchesThemOff) {
  StartCircle(false);
  StepSeconds(0.5);
  ASSERT_EQ(stage->circleExpandList.size(), 1u);
  CircleExpand* ring = stage->circleExpandList[0];
  const float growing = ring->scale();
  stage->EndStage();
  auto* fade = ring->GetComponent<base::BaseTransition2D>();
  ASSERT_NE(fade, nullptr);
  EXPECT_TRUE(fade->onTransitionOut);
  Step(3);
  EXPECT_GT(ring->scale(), growing);
  EXPECT_TRUE(ring->gameObject()->activeSelf());
  // No new ring after the end.
  StepSeconds(3.0);
  EXPECT_EQ(stage->circleExpandList.size(), 1u);

  // A ring still up when the stage is cleaned goes at once.
  stage->InitStage();
  stage->AddEnemy(scene().CreateGameObject("Holder2")->AddComponent<Holder>());
  StepSeconds(2.6);
  ASSERT_TRUE(std::any_of(stage->circleExpandList.begin(), stage->circleExpandList.end(),
                          [](CircleExpand* r) { return r->gameObject()->activeSelf(); }));
  stage->CleanStage();
  for (CircleExpand* r : stage->circleExpandList) EXPECT_FALSE(r->gameObject()->activeSelf());
}

// --- The whole stage -----------------------------------------------------------------------

TEST_F(CircleStageTest, AVisitPlaysItsRingsAndHandsBackToTheMainStage) {
  // The pool is full before the stage needs it: from five seconds after the start-up the
  // preload makes as many as the configuration says under the stage, one a frame, and returns
  // them one a frame.
  const int preload = hub->configEnemies->circleEnemyPreload;
  ASSERT_GT(preload, 0);
  StepSeconds(5.5 + 2.0 * preload / 30.0);
  EXPECT_EQ(hub->enemiesLogic->circleEnemies.size(), static_cast<size_t>(preload));
  StartCircle(true);
  EXPECT_TRUE(stage->star->activeSelf());
  size_t most = 0;
  for (int t = 0; t < 120 * 30 && logic->currentStage == stage; ++t) {
    Step(1);
    most = std::max(most, data(stage).activeEnemies.size());
  }
  EXPECT_EQ(logic->currentStage, logic->mainStage);
  EXPECT_GE(most, 6u);
  EXPECT_FALSE(stage->gameObject()->activeSelf());
}

// --- Data ------------------------------------------------------------------------------------

// One pool serves every ring template and copies only which pieces are on, their looks and
// the divisions: a template shaped unlike the one that made the pooled obstacles would fly
// with the wrong pieces.
TEST_F(CircleStageTest, EveryRingTemplateIsShapedLikeTheConfiguredOne) {
  auto* configured = hub->configEnemies->circleEnemyTemplate->GetComponent<CircleEnemy>();
  ASSERT_NE(configured, nullptr);
  ASSERT_NE(hub->configEnemies->circleCoinTemplate->GetComponent<CircleCoin>(), nullptr);
  EXPECT_EQ(hub->configEnemies->circleCoinTemplate->tag, "Coin");
  game::EnemyPatternList* list = stage->enemyPatterns.get();
  ASSERT_NE(list, nullptr);
  ASSERT_FALSE(list->enemies.empty());
  std::set<int> divisions;
  for (game::EnemyBase* t : list->enemies) {
    SCOPED_TRACE(t->gameObject()->name);
    auto* ring = dynamic_cast<CircleEnemy*>(t);
    ASSERT_NE(ring, nullptr);
    EXPECT_GE(ring->divisions, 1);
    divisions.insert(ring->divisions);
    ASSERT_EQ(ring->pieces.size(), configured->pieces.size());
    for (size_t i = 0; i < ring->pieces.size(); ++i) {
      EXPECT_EQ(ring->pieces[i]->gameObject()->name, configured->pieces[i]->gameObject()->name);
      EXPECT_EQ(ring->pieces[i]->gameObject()->tag, "Enemy");
      EXPECT_EQ(ring->pieces[i]->gameObject()->transform().localPosition(),
                configured->pieces[i]->gameObject()->transform().localPosition());
    }
  }
  // Wide and narrow gaps.
  EXPECT_GE(divisions.size(), 3u);
}

}  // namespace
}  // namespace gametest
