/*
 * Tests the dodge side stage inside the real play scene: lane positions, ship movement, falling
 * rows, coins and collisions. The fixture takes the shipped pattern list away from the stage and
 * keeps a copy, so tests decide which rows appear by spawning named templates. Tests that need the
 * stage call Enter first and then drive it with presses, Spawn and fixed steps. Lane positions and
 * piece lifts are also checked as plain functions, without a scene.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/physics/Collider2D.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/enemies/EnemyPiece.h"
#include "game/side/FallingRow.h"
#include "game/side/dodge/DodgeCoin.h"
#include "game/side/dodge/DodgeEnemy.h"
#include "game/side/dodge/DodgeShip.h"
#include "game/side/dodge/DodgeStage.h"
#include "game/stages/EnemyPatternList.h"

namespace gametest {
namespace {

using game::DodgeEnemy;
using game::DodgeStage;

// The dodge stage of the real play scene, entered the designer's way by a returning player.
class DodgeStageTest : public LevelFixture {
 protected:
  // The save is written before StartLevel so the scene comes up for a player with the tutorials
  // done. The pattern list is copied before the stage's reference is cleared, since the templates
  // are looked up in it afterwards.
  void SetUp() override {
    SaveRecord([](game::GlobalData& g) {
      game::TutorialData& t = g.tutorialData;
      t.stageMainHoldCompleted = t.stageMainShootCompleted = t.stageMainShieldCompleted = true;
      t.stageMainBarsCompleted = t.stageMainChargeCompleted = t.firstLevelCompleted = true;
      t.stageDodgeCompleted = t.stageMirrorCompleted = t.stageCircleCompleted = true;
    });
    StartLevel();
    stage = logic->dodgeStage;
    ASSERT_TRUE(stage->enemyPatterns);
    keep = std::make_shared<game::EnemyPatternList>(*stage->enemyPatterns);
    list = keep.get();
    // The tests spawn their own rows.
    stage->enemyPatterns.Set(nullptr, "");
  }

  // Starts the run on the dodge stage. Passing false returns before any step, which leaves the
  // stage not yet started; otherwise 50 steps carry it past its start.
  void Enter(bool waitForStart = true) {
    logic->StartRunAt(0, 0, game::StageType::DODGE);
    if (!waitForStart) return;
    Step(50);
    // A row held off the field keeps the stage from wrapping up while a test plays on it.
    DodgeEnemy* holder = Spawn("gap_center", 0);
    holder->gameObject()->SetActive(false);
    // Spawning the holder has already raised the row count and may have brought a coin. Clearing
    // both makes the test's own first row number 0, which the coin rhythm depends on.
    stage->stageData->activeCoins.clear();
    stage->stageData->spawnedEnemies = 0;
  }

  // Looks a row up by its object name in the kept list and returns null when no template has that
  // name.
  DodgeEnemy* Template(const std::string& name) {
    for (game::EnemyBase* e : list->enemies)
      if (e->gameObject()->name == name) return e->gameObject()->GetComponent<DodgeEnemy>();
    return nullptr;
  }

  // Does by hand what a pattern would do: create the row, count it, then register it as active.
  // The count goes up after SpawnEnemy, so a row's number is the count of rows before it. Returns
  // null unless exactly one enemy came out; value controls how far the pieces may be lifted.
  DodgeEnemy* Spawn(const std::string& templateName, int value) {
    std::vector<game::EnemyBase*> spawned;
    stage->SpawnEnemy(Template(templateName), nullptr, false, value, spawned);
    ++stage->stageData->spawnedEnemies;
    if (spawned.size() != 1) return nullptr;
    stage->AddEnemy(spawned[0]);
    return static_cast<DodgeEnemy*>(spawned[0]);
  }

  float ShipX() const { return stage->ship->transform()->position().x; }
  float ShipY() const { return stage->ship->transform()->position().y; }
  float Width() const { return hub->configUI->screenWidth; }

  DodgeStage* stage = nullptr;
  // A copy of the shipped list, for its templates, while the stage goes without it.
  std::shared_ptr<game::EnemyPatternList> keep;
  // Points into keep and owns nothing, so it is valid as long as keep is.
  game::EnemyPatternList* list = nullptr;
};

TEST(DodgeLanes, KeepTheDesignsSpreadOnAnyWidth) {
  // On the 7.2-wide field they were laid out on, the centres are where the design puts them;
  // on any other the middle lane is centred and the outer lanes mirror each other.
  for (int n = 0; n < DodgeStage::kLanes; ++n)
    EXPECT_NEAR(DodgeStage::LaneX(n, 7.2f), 1.04f + 1.28f * n, 1e-5f);
  // For a width of 10.8 lane 0 lies at 10.8 * 1.04 / 7.2 = 1.56 and lane 4 at 9.24, which add up
  // to the full width.
  for (float width : {7.2f, 10.8f, 14.0f}) {
    EXPECT_NEAR(DodgeStage::LaneX(2, width), width / 2, 1e-5f);
    EXPECT_NEAR(DodgeStage::LaneX(0, width) + DodgeStage::LaneX(4, width), width, 1e-4f);
    EXPECT_NEAR(DodgeStage::LaneX(0, width), width * 1.04f / 7.2f, 1e-5f);
  }
}

// Inspects the templates themselves, so a badly edited row is reported by name before it ever
// falls.
TEST_F(DodgeStageTest, EveryShippedRowHasItsPiecesAndCoinSpotsOnTheLanes) {
  ASSERT_FALSE(list->enemies.empty());
  for (game::EnemyBase* e : list->enemies) {
    const std::string name = e->gameObject()->name;
    auto* row = e->gameObject()->GetComponent<DodgeEnemy>();
    ASSERT_NE(row, nullptr) << name;
    ASSERT_EQ(row->pieces.size(), 5u) << name;
    ASSERT_EQ(row->coinPositions.size(), 5u) << name;
    int gaps = 0;
    for (size_t i = 0; i < 5; ++i) {
      // Piece positions are relative to the row's centre, so half the width is taken off: on a 7.2
      // field lane 0 is 1.04 - 3.6 = -2.56.
      const float lane = DodgeStage::LaneX(static_cast<int>(i), Width()) - Width() / 2;
      EXPECT_NEAR(row->pieces[i]->transform()->localPosition().x, lane, 1e-4f) << name << " " << i;
      EXPECT_NEAR(row->coinPositions[i]->transform().localPosition().x, lane, 1e-4f) << name;
      // A gap is a piece that is switched off, not one that is absent, which is why each row has
      // five pieces.
      const bool gap = !row->pieces[i]->gameObject()->activeSelf();
      // A coin spot over every gap and nowhere else.
      EXPECT_EQ(row->coinPositions[i]->activeSelf(), gap) << name << " " << i;
      gaps += gap;
    }
    // At least one gap lets the ship through, and at most three leave two or more pieces to dodge.
    EXPECT_GE(gaps, 1) << name;
    EXPECT_LE(gaps, 3) << name;
  }
}

// One run of presses with the lane it must end on and whether a move sound must have played.
struct PressCase {
  const char* name;
  int startLane;
  bool started;
  const char* presses;  // L and R
  int lane;
  bool sound;
};

// Lets the test framework print a case by name instead of dumping its bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class DodgePressTest : public DodgeStageTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(DodgePressTest, MovesOneLaneAPressWithinTheFiveLanes) {
  const PressCase& c = GetParam();
  Enter(c.started);
  // Sets the lane directly, so a case can begin at an edge without presses that would already have
  // played the sound.
  stage->currentPos = c.startLane;
  // The sound must be playable beforehand, because the last check reads "can't play now" as "was
  // just played".
  ASSERT_TRUE(hub->configAudio->shipDodgeMove.CanPlay());
  for (const char* p = c.presses; *p; ++p) {
    if (*p == 'L') {
      stage->PressLeft();
      stage->ReleaseLeft();
    } else {
      stage->PressRight();
      stage->ReleaseRight();
    }
  }
  // In PastTheEdgeStops the first of three presses moves from 3 to 4 and plays the sound; the
  // other two leave the lane at 4. Before the start, presses change neither lane nor sound.
  EXPECT_EQ(stage->currentPos, c.lane);
  EXPECT_EQ(!hub->configAudio->shipDodgeMove.CanPlay(), c.sound);
}

INSTANTIATE_TEST_SUITE_P(Cases, DodgePressTest,
                         ::testing::Values(PressCase{"LeftFromTheMiddle", 2, true, "L", 1, true},
                                           PressCase{"RightTwice", 2, true, "RR", 4, true},
                                           PressCase{"LeftAtTheLeftEdge", 0, true, "L", 0, false},
                                           PressCase{"RightAtTheRightEdge", 4, true, "R", 4, false},
                                           PressCase{"PastTheEdgeStops", 3, true, "RRR", 4, true},
                                           PressCase{"BeforeTheStart", 2, false, "LR", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DodgeStageTest, TheShipStartsCentredAndGlidesToTheNewestLaneWithoutOvershooting) {
  Enter();
  EXPECT_EQ(stage->currentPos, 2);
  EXPECT_FLOAT_EQ(ShipX(), stage->LaneX(2));
  // Two presses within one glide: the ship heads on to the newer lane and stops on it.
  stage->PressRight();
  // A single step leaves the ship between lanes, so the second press arrives while the first glide
  // is under way.
  Step(1);
  stage->PressRight();
  float last = ShipX();
  for (int i = 0; i < 30; ++i) {
    Step(1);
    // Checked after every step: the ship may stand still but not move back, and may reach lane 4
    // but not pass it.
    EXPECT_GE(ShipX(), last);
    EXPECT_LE(ShipX(), stage->LaneX(4));
    last = ShipX();
  }
  EXPECT_FLOAT_EQ(ShipX(), stage->LaneX(4));
  // Turning back half way: it never passes the lane it turns back to.
  stage->PressLeft();
  Step(1);
  stage->PressLeft();
  for (int i = 0; i < 30; ++i) {
    Step(1);
    EXPECT_GE(ShipX(), stage->LaneX(2));
  }
  EXPECT_FLOAT_EQ(ShipX(), stage->LaneX(2));
}

TEST(DodgePieceOffset, IsAWholeLiftOfZeroToThreeAtValueZeroAndUpToSixAtFifty) {
  struct Case {
    float r1, r2;
    int value, k;
  };
  // 3 r1 + 3 r2 value / 50 rounded, halves to the even neighbour.
  const Case cases[] = {
      {0, 0, 0, 0},         {1, 1, 0, 3},        {0.5f, 1, 0, 2},         {1, 1, 50, 6},
      {0, 1, 50, 3},        {0.5f, 0.5f, 50, 3}, {0.125f, 0.125f, 50, 1}, {0.5f, 0, 50, 2},
      {0.25f, 0.25f, 50, 2}};
  // Example: 0.5 and 1 at value 0 give 1.5, because the second number has no weight there, and
  // that rounds to 2. At value 50 both count fully, so 0.125 twice gives 0.75 and rounds to 1.
  for (const Case& c : cases)
    EXPECT_EQ(DodgeEnemy::PieceOffset(c.r1, c.r2, c.value), c.k) << c.r1 << " " << c.r2;
  // Sweeps both random inputs in steps of 0.05 to find the highest lift. Adding floats may end the
  // loop just short of 1, but 0.95 twice at value 50 still gives 5.7, which rounds to 6.
  for (int value : {0, 50}) {
    int high = 0;
    for (float r1 = 0; r1 <= 1.0f; r1 += 0.05f)
      for (float r2 = 0; r2 <= 1.0f; r2 += 0.05f) {
        const int k = DodgeEnemy::PieceOffset(r1, r2, value);
        EXPECT_GE(k, 0);
        high = std::max(high, k);
      }
    EXPECT_EQ(high, value == 0 ? 3 : 6);
  }
}

class DodgeLineUpTest : public DodgeStageTest, public ::testing::WithParamInterface<float> {};

// Pieces start at different heights and each has its own speed, so they close up while the row
// falls. The test follows the row down to the ship and checks that they are level by then.
TEST_P(DodgeLineUpTest, ARowIsStraightWhenItReachesTheShipWhateverTheSpeedFactor) {
  Enter();
  // Set before the spawn, so the row is created under the factor being tested.
  match().match_speedFactor = GetParam();
  DodgeEnemy* row = Spawn("gap_center", 50);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->piecesSpeed.size(), row->pieces.size());
  bool lifted = false;
  for (const game::EnemyPiece* piece : row->pieces)
    lifted |= piece->transform()->localPosition().y > 0.5f;
  // Without at least one raised piece the row would be straight from the start and the final check
  // would prove nothing.
  EXPECT_TRUE(lifted) << "value 50 lifts the pieces";
  // A fixed step moves the row less than 0.2 units even at 1.6.
  for (int frames = 0; frames < 200 && row->transform()->position().y > ShipY() + 0.2f; ++frames)
    Step(1);
  // The loop also ends after 200 steps; this tells a row that arrived from one that never got
  // there.
  ASSERT_LE(row->transform()->position().y, ShipY() + 0.2f);
  for (const game::EnemyPiece* piece : row->pieces) {
    // Switched-off pieces are the gaps, so their height doesn't matter.
    if (!piece->gameObject()->activeSelf()) continue;
    EXPECT_NEAR(piece->transform()->position().y, row->transform()->position().y, 0.08f);
  }
}

INSTANTIATE_TEST_SUITE_P(SpeedFactors, DodgeLineUpTest, ::testing::Values(1.0f, 1.6f));

TEST_F(DodgeStageTest,
       ACoinComesWithTheFirstFourthAndSeventhRowAtFrequencyThreeAndAgainAfterAClean) {
  // A frequency of 0 gives a coin to the first row but not the second, while 1 and -1 give one to
  // each of the seven rows tried.
  EXPECT_TRUE(game::FallingRow::CoinDue(0, 0));
  EXPECT_FALSE(game::FallingRow::CoinDue(1, 0));
  for (int n = 0; n < 7; ++n) {
    EXPECT_TRUE(game::FallingRow::CoinDue(n, 1));
    EXPECT_TRUE(game::FallingRow::CoinDue(n, -1));
  }
  Enter();
  hub->configLevel->dodgeParams.spawnCoinFrequency = 3;
  std::vector<int> withCoin;
  for (int n = 0; n < 7; ++n) {
    // Comparing the coin count before and after a spawn shows which row brought one; at frequency
    // 3 that is rows 0, 3 and 6.
    const size_t before = stage->stageData->activeCoins.size();
    ASSERT_NE(Spawn("gap_center", 0), nullptr);
    if (stage->stageData->activeCoins.size() > before) withCoin.push_back(n);
  }
  EXPECT_EQ(withCoin, (std::vector<int>{0, 3, 6}));
  // The coin sits on the gap's spot, within a unit above or below the row.
  auto* coin = stage->stageData->activeCoins.back();
  EXPECT_NEAR(coin->transform()->position().x, stage->LaneX(2), 1e-4f);
  // Cleaning has to reset the row count along with the coins, otherwise the next visit would
  // continue the old rhythm.
  stage->CleanStage();
  EXPECT_TRUE(stage->stageData->activeCoins.empty());
  EXPECT_EQ(stage->stageData->spawnedEnemies, 0);
  Enter();
  ASSERT_NE(Spawn("gap_center", 0), nullptr);
  EXPECT_EQ(stage->stageData->activeCoins.size(), 1u);
}

// Calls the ship's trigger handler directly, so the contacts don't depend on rows and ship
// actually meeting.
TEST_F(DodgeStageTest, TouchesCostAndGainCoinsWithinTheirBoundsAndBreakPieces) {
  Enter();
  DodgeEnemy* row = Spawn("gaps_outer", 0);
  ASSERT_NE(row, nullptr);
  auto* ship = stage->dodgeShip;
  ASSERT_NE(ship, nullptr);
  // Remembered now and compared at the very end, after both the hits and the coin.
  const int health = match().ship_health;

  // Starting from 0 means that any loss would go negative if it weren't bounded.
  match().ship_coins = 0;
  std::vector<game::EnemyPiece*> live;
  for (game::EnemyPiece* p : row->pieces)
    if (p->gameObject()->activeSelf()) live.push_back(p);
  ASSERT_EQ(live.size(), 3u);
  for (size_t i = 0; i < live.size(); ++i) {
    ship->OnTriggerEnter2D(live[i]->gameObject()->GetComponent<engine::Collider2D>());
    // Health 1: the piece breaks at once; the row stays until its last piece goes.
    EXPECT_FALSE(live[i]->gameObject()->activeSelf());
    // The row must stay in the active list after the first two hits and leave it with the third,
    // when its last live piece breaks.
    const bool last = i + 1 == live.size();
    const auto& active = stage->stageData->activeEnemies;
    EXPECT_EQ(std::find(active.begin(), active.end(), row) != active.end(), !last);
  }
  EXPECT_FALSE(row->gameObject()->activeSelf()) << "back in its pool";
  EXPECT_EQ(match().ship_coins, 0.0f) << "never below 0";
  EXPECT_EQ(stage->stageData->piecesHit, 3);

  match().ship_coins = game::MatchData::kMaxCoins;
  const float collected = match().match_coinsCollected;
  game::DodgeCoin* coin = hub->enemiesLogic->GetDodgeCoin(stage->transform());
  // This coin didn't come with a row, so it is listed by hand; the pickup is then expected to take
  // it off the list.
  stage->stageData->activeCoins.push_back(coin);
  ship->OnTriggerEnter2D(coin->gameObject()->GetComponent<engine::Collider2D>());
  EXPECT_EQ(match().ship_coins, game::MatchData::kMaxCoins) << "never above 10000";
  // The collected total still rises by one although the purse is full, so the two numbers may
  // drift apart at the cap.
  EXPECT_EQ(match().match_coinsCollected, collected + 1.0f);
  const auto& coins = stage->stageData->activeCoins;
  EXPECT_EQ(std::find(coins.begin(), coins.end(), coin), coins.end());
  EXPECT_FALSE(coin->gameObject()->activeSelf());
  EXPECT_EQ(stage->stageData->coinsTaken, 1);
  EXPECT_EQ(match().ship_health, health) << "the stage never touches health";
}

}  // namespace
}  // namespace gametest
