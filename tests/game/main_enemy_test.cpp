/*
 * Checks how a main enemy flies a path with curves, waits and loops, how it turns and shoots, and
 * what a kill pays or sets off. The path tests spawn a PathEnemy, whose overrides log segments and
 * shots and count how often it is pooled; they then let time pass and compare positions and logs
 * with values worked out from distance and speed. The path must be set before ResetEnemy, which
 * starts the movement. The fixture owns the paths that Spawn creates, because SetPath is handed
 * only a raw pointer. Tests that need real bullets use a second fixture with bullet templates and
 * a BulletsLogic.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "WaveFixture.h"
#include "game/config/ConfigBullets.h"
#include "game/enemies/MainEnemy.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainBullet.h"
#include "game/stages/EnemyPath.h"

namespace gametest {
namespace {

using game::EnemyPath;
using game::EnemyPathPoint;
using game::EnemyType;
using game::MainBulletType;
using game::StageType;
using gametest::Point;

constexpr float kCentre = 5.4f;  // half the design width: path x is measured from here

// A main enemy that records its segments and shots instead of firing, unless told to fire.
class PathEnemy : public game::MainEnemy {
 public:
  // While false, a shot is only logged; when true, the base class fires it as well.
  bool fireForReal = false;
  // Counts the times it left play: 1 is a normal exit, 2 would mean that it was handed back twice.
  int pooled = 0;
  // Runs in step with nexts: entry i of both lists belongs to the same segment.
  std::vector<glm::vec2> ends;   // movingEnd of every segment
  std::vector<glm::vec2> nexts;  // movingNext of every segment
  std::vector<glm::vec2> shots;  // where it was at every shot

  void SetMove() override {
    // The base call comes first, so that the entries logged after it hold the targets of the
    // segment just begun.
    MainEnemy::SetMove();
    ends.push_back(movingEnd);
    nexts.push_back(movingNext);
  }
  void Shoot() override {
    shots.push_back(Position());
    if (fireForReal) MainEnemy::Shoot();
  }
  // Does not call the base method: the object is only switched off, so the test can still read its
  // position and logs afterwards.
  void PoolEnemy() override {
    ++pooled;
    gameObject()->SetActive(false);
  }
};

// Rotation about Z in 0 ... 360.
float Heading(const game::MainEnemy* e) {
  // std::fmod keeps the sign of its argument: -90 stays -90 and is lifted to 270 below, while 450
  // comes out as 90.
  const float z = std::fmod(e->transform()->eulerAngles().z, 360.0f);
  return z < 0.0f ? z + 360.0f : z;
}

class MainEnemyTest : public EnemyFixture {
 protected:
  MainEnemyTest() {
    // At 2 units a second a segment of 4 units takes 2 s, which the timings below rely on.
    config->mainParams.Record(game::EnemyType::MAIN_LIGHT).speed = 2.0f;
    // Longer than any of these tests runs, so no shot falls due unless a test shortens it.
    config->mainParams.Record(game::EnemyType::MAIN_LIGHT).shotCooldown = 1000.0f;
    config->mainParams.Record(game::EnemyType::MAIN_ROCK).speed = 20.0f;
  }

  // Spawned as the main stage does: path first, then the reset that sets it moving.
  PathEnemy* Spawn(EnemyType type, const std::vector<EnemyPathPoint>& points,
                   game::EnemyPathType pathType = game::EnemyPathType::LINE_VERTICAL,
                   bool infinite = false) {
    PathEnemy* e = MakeEnemy<PathEnemy>(type, 1);
    // MakeEnemy enters the object among the stage's enemies, but a rock counts as a prop, so it is
    // moved to the other list before it starts.
    if (type == EnemyType::MAIN_ROCK) {
      mainStage->RemoveEnemy(e);
      mainStage->AddProp(e);
    }
    paths.push_back(std::make_unique<EnemyPath>());
    paths.back()->pathType = pathType;
    paths.back()->points = points;
    e->SetPath(paths.back().get(), infinite);
    e->ResetEnemy();
    return e;
  }

  bool Listed(const game::EnemyBase* e) const {
    const auto& list = mainStage->stageData->activeEnemies;
    return std::find(list.begin(), list.end(), e) != list.end();
  }

  // Each path has its own allocation, so the addresses handed to SetPath stay valid when the
  // vector grows.
  std::vector<std::unique_ptr<EnemyPath>> paths;
};

void ExpectAt(const game::MainEnemy* e, glm::vec2 where, float tolerance = 1e-3f) {
  EXPECT_NEAR(e->Position().x, where.x, tolerance);
  EXPECT_NEAR(e->Position().y, where.y, tolerance);
}

// --- Following a path ---------------------------------------------------------------------

struct StayCase {
  const char* name;
  EnemyType type;
  std::vector<EnemyPathPoint> points;
  // Expected place in world units. Path x is measured from the centre, so a point at 1 lies at 5.4
  // + 1 = 6.4.
  glm::vec2 at;
  bool leaves;
};

TEST_F(MainEnemyTest, WithoutAPathOrOnASinglePropSpotTheEnemyStaysPut) {
  const std::vector<StayCase> cases = {
      {"no path", EnemyType::MAIN_LIGHT, {}, {3.0f, 7.0f}, false},
      {"prop on one spot", EnemyType::MAIN_ROCK, {Point(1.0f, 12.0f)}, {6.4f, 12.0f}, false},
      // Any other enemy runs off its one point once it has waited there.
      {"enemy on one point",
       EnemyType::MAIN_LIGHT,
       {Point(-1.0f, 12.0f, 1.0f)},
       {4.4f, 12.0f},
       true},
  };
  for (const StayCase& c : cases) {
    SCOPED_TRACE(c.name);
    PathEnemy* e = MakeEnemy<PathEnemy>(c.type, 1);
    // Away from both path points, so the cases with a point must be moved there while the one
    // without a path stays here.
    e->transform()->SetPosition({3.0f, 7.0f, 0.0f});
    EnemyPath path;
    path.points = c.points;
    e->SetPath(&path, false);
    e->ResetEnemy();
    // The enemy with one point waits there for 1 s: at 0.5 s it must still be in place, and at 2.5
    // s it must have left and been pooled.
    StepSeconds(0.5);
    ExpectAt(e, c.at);
    EXPECT_EQ(e->pooled, 0);
    StepSeconds(2.0);
    EXPECT_EQ(e->pooled, c.leaves ? 1 : 0);
    if (!c.leaves) ExpectAt(e, c.at);
    // SetMove was never called, not even for the enemy that ran off; a single point makes no
    // segment.
    EXPECT_TRUE(e->ends.empty());
  }
}

TEST_F(MainEnemyTest, ACurvedSegmentTakesAsLongAsAStraightOneAndTheLastSegmentIsStraight) {
  // The first segment of curved bends before its next point; straight has none.
  PathEnemy* curved =
      Spawn(EnemyType::MAIN_LIGHT, {Point(0.0f, 16.0f), Point(0.0f, 12.0f), Point(3.0f, 8.0f)});
  PathEnemy* straight = Spawn(EnemyType::MAIN_LIGHT, {Point(2.0f, 16.0f), Point(2.0f, 12.0f)});
  ExpectAt(curved, {kCentre, 16.0f});

  StepSeconds(1.0);
  // It bulges away from the next point, which lies to the right.
  EXPECT_LT(curved->Position().x, kCentre - 0.1f);
  EXPECT_GT(curved->Position().x, kCentre - 0.4f);
  // Half of the 2 s have passed, so it has come down 2 of its 4 units, from 16 to 14.
  ExpectAt(straight, {kCentre + 2.0f, 14.0f});

  StepSeconds(0.9);
  // After 1.9 s the straight one still has 0.2 units to go; the curved one, on its longer way,
  // must not be there early either.
  EXPECT_GT(curved->Position().y, 12.0f + 1e-3f);
  EXPECT_GT(straight->Position().y, 12.0f + 1e-3f);
  // Both arrive on the step that completes the 2 s of their 4 units at 2 units a second.
  StepSeconds(0.1);
  ExpectAt(curved, {kCentre, 12.0f});
  ExpectAt(straight, {kCentre + 2.0f, 12.0f});

  // The last segment, from (5.4, 12) to (8.4, 8), is a straight line.
  StepSeconds(1.0);
  const glm::vec2 d = curved->Position() - glm::vec2(kCentre, 12.0f);
  // Excludes a displacement near zero, which would pass the straightness check below wherever the
  // enemy was heading.
  EXPECT_GT(glm::length(d), 1.0f);
  // The cross product with the segment's direction (3, -4) is 0 on the line. After 1 s at 2 units
  // a second the displacement is (1.2, -1.6), and -4.8 + 4.8 = 0.
  EXPECT_NEAR(d.x * -4.0f - d.y * 3.0f, 0.0f, 1e-3f);

  // Off the end of its path it leaves play without a reward.
  EXPECT_EQ(straight->pooled, 1);
  EXPECT_FALSE(Listed(straight));
  // The last segment is 5 units long and takes 2.5 s; together with the second already flown,
  // these 2 s carry the enemy past its end.
  StepSeconds(2.0);
  EXPECT_EQ(curved->pooled, 1);
  EXPECT_FALSE(Listed(curved));
  // Running off the path must not count as a kill, for either enemy.
  EXPECT_EQ(match->match_enemiesKilled, 0);
}

struct WaitCase {
  float speedFactor;
  // The way is 4 units at speed 4: 1 s at factor 1 and 0.5 s at factor 2.
  double arrival;  // seconds to the waiting point
};

TEST_F(MainEnemyTest, AtAWaitingPointTheEnemyTurnsToWhereTheShipWasOnArrivalForTheWholeWait) {
  config->mainParams.Record(game::EnemyType::MAIN_LIGHT).speed = 4.0f;
  // The speed factor hurries the flight but not the wait.
  const std::vector<WaitCase> cases = {{1.0f, 1.0}, {2.0f, 0.5}};
  for (const WaitCase& c : cases) {
    SCOPED_TRACE(c.speedFactor);
    match->match_speedFactor = c.speedFactor;
    // Level with the waiting point and to its right, so the heading to reach is 270 degrees, well
    // away from straight up.
    ship->transform()->SetPosition({9.4f, 12.0f, 0.0f});
    PathEnemy* e = Spawn(EnemyType::MAIN_LIGHT,
                         {Point(0.0f, 16.0f), Point(0.0f, 12.0f, 2.0f), Point(0.0f, 4.0f)});
    StepSeconds(c.arrival + 0.1);
    ExpectAt(e, {kCentre, 12.0f});
    EXPECT_EQ(e->lookTowards, glm::vec2(9.4f, 12.0f));
    // Where the ship goes afterwards does not matter.
    ship->transform()->SetPosition({1.0f, 3.0f, 0.0f});
    // Now 1.8 s into the 2 s wait, so the enemy must still be in place; the 0.3 s stepped further
    // down take it past the end of the wait.
    StepSeconds(1.7);
    ExpectAt(e, {kCentre, 12.0f});
    EXPECT_NEAR(Heading(e), 270.0f, 0.5f);  // its up axis points right, at (9.4, 12)
    StepSeconds(0.3);
    EXPECT_LT(e->Position().y, 12.0f - 1e-3f);
    ship->transform()->SetPosition({kCentre, 2.4f, 0.0f});
  }
}

TEST_F(MainEnemyTest, ALoopIsTakenItsCountOfTimesThenThePathCarriesOn) {
  config->mainParams.Record(game::EnemyType::MAIN_LIGHT).speed = 20.0f;
  config->mainParams.enemyLoops_medium = 2;
  // The third point leads back to index 1, and the medium loop count above allows this twice
  // before the path goes on to the last point.
  const std::vector<EnemyPathPoint> points = {Point(0.0f, 18.0f), Point(-2.0f, 14.0f),
                                              Point(2.0f, 10.0f, 0.0f, 1), Point(0.0f, 4.0f)};
  PathEnemy* e = Spawn(EnemyType::MAIN_LIGHT, points, game::EnemyPathType::LOOP_MEDIUM);
  // The whole way, loops included, is about 39 units, or some 2 s at speed 20, so the path is
  // surely finished.
  StepSeconds(10.0);

  // Turns a logged world position back into the index of its path point, adding the centre that
  // path x is measured from. A position that matches no point gives -1 and so shows up in the
  // comparison.
  auto index = [&](glm::vec2 world) {
    for (size_t i = 0; i < points.size(); ++i)
      if (glm::length(points[i].p + glm::vec2(kCentre, 0.0f) - world) < 1e-4f)
        return static_cast<int>(i);
    return -1;
  };
  std::vector<int> ends, nexts;
  for (glm::vec2 p : e->ends) ends.push_back(index(p));
  for (glm::vec2 p : e->nexts) nexts.push_back(index(p));
  // The first pass goes to 1 and 2, two loops repeat that, and then the path ends at 3.
  EXPECT_EQ(ends, (std::vector<int>{1, 2, 1, 2, 1, 2, 3}));
  // The point after a segment is the loop target while loops are left, and the end point
  // itself at the end of the path.
  EXPECT_EQ(nexts, (std::vector<int>{2, 1, 2, 1, 2, 3, 3}));
  EXPECT_EQ(e->pooled, 1);
}

TEST_F(MainEnemyTest, APropLoopsForEverInStraightLinesWithoutTurning) {
  // An ordinary enemy would stop after one loop; the prop must ignore the count.
  config->mainParams.enemyLoops_medium = 1;
  PathEnemy* prop = Spawn(EnemyType::MAIN_ROCK,
                          {Point(0.0f, 18.0f), Point(-2.0f, 14.0f), Point(2.0f, 14.0f, 0.0f, 1)},
                          game::EnemyPathType::LOOP_MEDIUM);
  ASSERT_TRUE(prop->enemyData.isProp);
  StepSeconds(0.05);
  // Straight from (5.4, 18) to (3.4, 14) although a distinct point follows.
  const glm::vec2 d = prop->Position() - glm::vec2(kCentre, 18.0f);
  EXPECT_GT(glm::length(d), 0.1f);
  // Cross product with the segment's direction (-2, -4): it stays 0 as long as the prop keeps to
  // the line.
  EXPECT_NEAR(d.x * -4.0f - d.y * -2.0f, 0.0f, 1e-3f);
  StepSeconds(20.0);
  // 20 s at speed 20 cover about 400 units, roughly a hundred segments of 4 units. If the loop
  // count of 1 applied, there would be only four segments.
  EXPECT_GT(prop->ends.size(), 40u);
  EXPECT_EQ(prop->pooled, 0);
  EXPECT_LT(prop->path->points[2].n, 0);
  EXPECT_EQ(prop->transform()->eulerAngles().z, 0.0f);
}

TEST_F(MainEnemyTest, APropLoopingOnOneSpotWithoutWaitsHoldsAFramePerLoopInsteadOfFreezing) {
  // Both points coincide and neither has a wait, so nothing on this path uses up time. A loop that
  // did not give up a frame each time round would never return.
  PathEnemy* prop = Spawn(EnemyType::MAIN_ROCK, {Point(1.0f, 10.0f), Point(1.0f, 10.0f, 0.0f, 0)},
                          game::EnemyPathType::LOOP_MEDIUM);
  StepSeconds(1.0);
  ExpectAt(prop, {kCentre + 1.0f, 10.0f});
  EXPECT_EQ(prop->pooled, 0);
  // Two segments of no length per frame, for the 30 frames of the second.
  EXPECT_GE(prop->ends.size(), 55u);
  // Sixty segments are expected; the limits leave five either way for the first and last frames.
  EXPECT_LE(prop->ends.size(), 65u);
}

// --- Turning ------------------------------------------------------------------------------

struct TurnCase {
  const char* name;
  float from;         // degrees
  glm::vec2 towards;  // relative to the enemy
  float speedModifier;
  float expected;  // heading after one step, 0 ... 360
};

TEST_F(MainEnemyTest, EachStepTurnsTheShortWayByAShareOfTheRemainingAngle) {
  // Left of up, the target is 90, and a fifth of the way gives 18. Right of up, the short way to
  // 270 is -90, so one step gives -18, which is 342. From 170 to 190 the way is 20, so one step
  // adds 4; from 350 to 10 it is also 20, across zero, and gives 354. A pace of 10 would make the
  // share 2, but it is capped at 1 and lands on 90. A target only 0.07 units away causes no turn.
  const std::vector<TurnCase> cases = {
      // Target straight up is 0; a fifth of the way per 0.02 s step at the normal pace.
      {"left of up", 0.0f, {-1.0f, 0.0f}, 1.0f, 18.0f},
      {"right of up", 0.0f, {1.0f, 0.0f}, 1.0f, 342.0f},
      {"across 180", 170.0f, {0.17365f, -0.98481f}, 1.0f, 174.0f},  // target 190
      {"across 0", 350.0f, {-0.17365f, 0.98481f}, 1.0f, 354.0f},    // target 10
      {"share capped at all of it", 0.0f, {-1.0f, 0.0f}, 10.0f, 90.0f},
      {"within the dead zone", 30.0f, {0.05f, 0.05f}, 1.0f, 30.0f},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    PathEnemy* e = MakeEnemy<PathEnemy>(EnemyType::MAIN_LIGHT, 1);
    e->ResetEnemy();
    e->transform()->SetPosition({4.0f, 9.0f, 0.0f});
    e->transform()->SetEulerAngles({0.0f, 0.0f, c.from});
    e->speedModifier = c.speedModifier;
    e->lookTowards = glm::vec2(4.0f, 9.0f) + c.towards;
    // Called directly and once, so the result is the turn of a single step.
    e->LookAt();
    EXPECT_NEAR(Heading(e), c.expected, 0.01f);
  }
}

// --- Shooting -----------------------------------------------------------------------------

TEST_F(MainEnemyTest, AnEnemyAboveTheFieldHoldsItsExpiredShotUntilItsFirstStepInside) {
  config->mainParams.Record(game::EnemyType::MAIN_LIGHT).shotCooldown = 0.5f;
  // The field's edge at y = 19.2 lies 1.8 units below the start, which takes 0.9 s. The cooldown
  // of 0.5 s has long run out at 0.8 s, when the enemy is still above at 19.4; by 1.0 s it is
  // inside.
  PathEnemy* e = Spawn(EnemyType::MAIN_LIGHT, {Point(0.0f, 21.0f), Point(0.0f, 13.0f)});
  StepSeconds(0.8);
  EXPECT_TRUE(e->shots.empty());
  EXPECT_LE(e->shootCooldown, 0.0f);
  StepSeconds(0.2);
  ASSERT_EQ(e->shots.size(), 1u);
  // 2 units a second: one 0.02 s step moves 0.04.
  EXPECT_LE(e->shots[0].y, 19.2f);
  EXPECT_GT(e->shots[0].y, 19.2f - 0.04f - 1e-4f);
  // From there on the cooldown runs from the shot.
  StepSeconds(0.5);
  ASSERT_EQ(e->shots.size(), 2u);
  // Half a second at 2 units a second is 1 unit; the tolerance allows for one fixed step of 0.04.
  EXPECT_NEAR(e->shots[1].y, e->shots[0].y - 1.0f, 0.041f);
}

class MainEnemyFireTest : public MainEnemyTest {
 protected:
  MainEnemyFireTest() {
    auto bulletConfig = std::make_shared<game::ConfigBullets>();
    bulletConfig->enemySmallBullet =
        BulletTemplate("test/small", MainBulletType::ENEMY_BULLET_SMALL);
    bulletConfig->frienlySmallBullet =
        BulletTemplate("test/friendly_small", MainBulletType::FRIENDLY_BULLET_SMALL);
    // The configuration is in the hub before the BulletsLogic component is created, so the
    // component finds it from the start.
    hub->configBullets.Set(bulletConfig, "test");
    hub->bulletsLogic = scene().CreateGameObject("Bullets")->AddComponent<game::BulletsLogic>();
  }

  engine::GameObject* BulletTemplate(const std::string& name, MainBulletType type) {
    // Created among the catalog's prefabs and not in the scene, so it serves as a template for
    // bullets and is not in play itself.
    engine::GameObject* t = catalog.prefabs().Create(name);
    t->AddComponent<game::MainBullet>()->type = type;
    return t;
  }

  // A bullet of the type that is about to make a kill.
  engine::GameObject* Source(MainBulletType type) {
    // Made apart from BulletsLogic, so it does not add to the active bullets that the tests count.
    engine::GameObject* object = scene().CreateGameObject("Source");
    object->AddComponent<game::MainBullet>()->type = type;
    return object;
  }
};

TEST_F(MainEnemyFireTest, TheShotLeavesTheBarrelTowardsTheShipWithTheKindsBullet) {
  PathEnemy* e = MakeEnemy<PathEnemy>(EnemyType::MAIN_LIGHT, 1);
  e->fireForReal = true;
  e->barrel = scene().CreateGameObject("Barrel", e->gameObject());
  // Half a unit below the enemy's middle: from y = 6.9 the shot starts at 6.4.
  e->barrel->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
  e->transform()->SetPosition({2.4f, 6.9f, 0.0f});
  e->ResetEnemy();
  e->Shoot();
  ASSERT_EQ(hub->bulletsLogic->activeBullets.size(), 1u);
  const game::MainBullet* b = hub->bulletsLogic->activeBullets[0];
  EXPECT_EQ(b->type, MainBulletType::ENEMY_BULLET_SMALL);
  EXPECT_EQ(b->parentObject, e->gameObject());
  EXPECT_NEAR(b->Position().x, 2.4f, 1e-4f);
  EXPECT_NEAR(b->Position().y, 6.4f, 1e-4f);
  // From (2.4, 6.4) to the ship at (5.4, 2.4).
  EXPECT_NEAR(b->direction.x, 0.6f, 1e-4f);
  // The way to the ship is (3, -4) with length 5, so the unit direction is (0.6, -0.8).
  EXPECT_NEAR(b->direction.y, -0.8f, 1e-4f);
}

// --- Rewards ------------------------------------------------------------------------------

struct RewardCase {
  const char* name;
  EnemyType type;
  StageType stage;
  int subLevel;
  int coins;       // the kind's coin weight
  int totalCoins;  // the sublevel's
  int paid;
  int kills;
};

TEST_F(MainEnemyTest, AKillPaysItsShareOfTheSublevelsCoinsAndCountsOnlyOnTheMainStage) {
  // With 10 coins per sublevel, a weight of 1 out of 3 is worth 3.33 and pays 3; 2 out of 3 is
  // worth 6.67 and pays 6. The last of the four sublevels pays nothing, and neither does a
  // recorded total of 0, by which the share could not be divided.
  config->upgradeParams.coins_perSubLevel = 10;
  config->game_subLevelsPerLevel = 4;
  const std::vector<RewardCase> cases = {
      {"share", EnemyType::MAIN_LIGHT, StageType::MAIN, 0, 1, 3, 3, 1},
      {"remainder dropped", EnemyType::MAIN_LIGHT, StageType::MAIN, 2, 2, 3, 6, 1},
      {"last sublevel", EnemyType::MAIN_LIGHT, StageType::MAIN, 3, 1, 3, 0, 1},
      {"no weight recorded", EnemyType::MAIN_LIGHT, StageType::MAIN, 0, 1, 0, 0, 1},
      {"kind without coins", EnemyType::MAIN_LIGHT, StageType::MAIN, 0, 0, 3, 0, 1},
      {"prop", EnemyType::MAIN_ROCK, StageType::MAIN, 0, 1, 3, 0, 0},
      {"side stage", EnemyType::MAIN_LIGHT, StageType::DODGE, 0, 1, 3, 0, 0},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(c.name);
    config->mainParams.Record(game::EnemyType::MAIN_LIGHT).coins = c.coins;
    config->mainParams.Record(game::EnemyType::MAIN_ROCK).coins = c.coins;
    game::StageBase* stage = c.stage == StageType::MAIN ? mainStage : MakeFieldStage(c.stage);
    stage->stageData->totalCoins = c.totalCoins;
    // The logic's current stage and the enemy's own stage are the same in every case, so the two
    // cannot disagree about where the kill happened.
    logic->currentStage = stage;
    match->match_subLevel = c.subLevel;
    match->match_coinsCollected = 0.0f;
    // A starting sum other than 0 shows that the reward is added and does not replace what the
    // ship has.
    match->ship_coins = 50.0f;
    match->match_enemiesKilled = 0;
    PathEnemy* e = MakeEnemy<PathEnemy>(c.type, 1, stage);
    e->ResetEnemy();
    e->TakeDamage(100, e->pieces[0], nullptr);
    EXPECT_FLOAT_EQ(match->match_coinsCollected, static_cast<float>(c.paid));
    EXPECT_FLOAT_EQ(match->ship_coins, 50.0f + static_cast<float>(c.paid));
    EXPECT_EQ(match->match_enemiesKilled, c.kills);
    // It leaves play in every case, also where nothing is paid or counted.
    EXPECT_EQ(e->pooled, 1);
  }
}

struct ExplodeCase {
  const char* name;
  bool rune;
  bool hasSource;
  // Has no effect when hasSource is false, as no source object is made then.
  MainBulletType source;
  int bullets;
};

TEST_F(MainEnemyFireTest, WithTheRuneOnlyAKillByAHeavyFriendlyBulletSetsOffARing) {
  config->runeParams.enemiesExplode_bulletCount = 6;
  const std::vector<ExplodeCase> cases = {
      {"ship shot", true, true, MainBulletType::SHIP1, 6},
      {"charged shot", true, true, MainBulletType::SHIP2, 6},
      {"laser", true, true, MainBulletType::LASER1, 6},
      {"charged laser", true, true, MainBulletType::LASER2, 6},
      {"friendly bullet", true, true, MainBulletType::FRIENDLY_BULLET, 6},
      {"small friendly bullet", true, true, MainBulletType::FRIENDLY_BULLET_SMALL, 0},
      {"enemy bullet", true, true, MainBulletType::ENEMY_BULLET, 0},
      {"no source", true, false, MainBulletType::SHIP1, 0},
      {"no rune", false, true, MainBulletType::SHIP1, 0},
  };
  for (const ExplodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the ring of the previous case, so that the count below belongs to this kill alone.
    hub->bulletsLogic->PoolActiveBullets();
    match->rune_enemiesExplode = c.rune;
    PathEnemy* e = MakeEnemy<PathEnemy>(EnemyType::MAIN_LIGHT, 1);
    e->transform()->SetPosition({3.0f, 11.0f, 0.0f});
    e->ResetEnemy();
    e->TakeDamage(100, e->pieces[0], c.hasSource ? Source(c.source) : nullptr);
    const auto& fired = hub->bulletsLogic->activeBullets;
    ASSERT_EQ(static_cast<int>(fired.size()), c.bullets);
    for (size_t i = 0; i < fired.size(); ++i) {
      EXPECT_EQ(fired[i]->type, MainBulletType::FRIENDLY_BULLET_SMALL);
      // The ring belongs to the enemy that burst, not to the bullet that killed it.
      EXPECT_EQ(fired[i]->parentObject, e->gameObject());
      EXPECT_NEAR(fired[i]->Position().x, 3.0f, 1e-4f);
      EXPECT_NEAR(fired[i]->Position().y, 11.0f, 1e-4f);
      // Evenly round the ring, 60 degrees apart from a random start.
      const glm::vec2 a = fired[i]->direction;
      // The remainder pairs the last bullet with the first, so the gap that closes the circle is
      // checked too.
      const glm::vec2 b = fired[(i + 1) % fired.size()]->direction;
      // For neighbours 60 degrees apart the dot product is cos 60 = 0.5 and the cross product sin
      // 60 = 0.866. The cross product's positive sign means that each bullet lies
      // counter-clockwise of the one before it.
      EXPECT_NEAR(a.x * b.x + a.y * b.y, 0.5f, 1e-4f);
      EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.8660254f, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace gametest
