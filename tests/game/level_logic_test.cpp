/*
 * Runs the level logic in a loaded scene and checks how a start-up chooses between tutorial,
 * language panel and main menu, what a restart keeps, in which order stages follow each other, and
 * how keys, timers and pauses act from frame to frame. Tests of the start-up load the level and
 * step it themselves; the others begin from a started level. They write straight into the shared
 * match, stage and global data, make one call or step some frames, and read the same objects back.
 * Pausing goes through the StateManager singleton, so paused steps move real time but not scaled
 * time.
 */
#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "game/stages/ShipBase.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/LanguagePanel.h"
#include "game/ui/MainMenuPanel.h"

namespace gametest {
namespace {

using game::StageType;
using game::StyleType;

class LevelLogicTest : public LevelFixture {};

// --- The start-up and the branches of Init -------------------------------------------------

struct StartCase {
  // Becomes part of the test's name, so it must be unique in the suite and made of letters, digits
  // and underscores.
  const char* name;
  const char* deviceLanguage;
  bool haveSavedRecord;
  // Counts only together with haveSavedRecord; without a record nothing is written that could
  // carry it.
  bool savedBarsCompleted;
  // Exactly one of these three is true in each row, since a start-up ends in one place.
  bool expectTutorial;
  bool expectLanguagePanel;
  bool expectMainMenu;
};

// GoogleTest finds this by argument lookup in StartCase's namespace and prints the name instead of
// the struct's raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartUpTest : public LevelFixture, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUpTest, TakesTheBranchTheRecordAndTheDeviceCallFor) {
  const StartCase& c = GetParam();
  // The record has to be stored before the level loads, because the start-up chooses its branch
  // from it.
  if (c.haveSavedRecord)
    SaveRecord([&](game::GlobalData& g) {
      g.currentLanguage = game::TextLanguage::PT;
      g.tutorialData.stageMainBarsCompleted = c.savedBarsCompleted;
      // Saved as done so that the check in the tutorial branch can tell cleared steps from steps
      // that were never recorded.
      g.tutorialData.stageMainHoldCompleted = true;
    });
  LoadLevel(c.deviceLanguage);
  // Loading alone does not finish the start-up; the frames stepped next do.
  EXPECT_FALSE(logic->gameInitialized);
  Step(kStartUpFrames);

  // These two end the test on failure, because the checks after them use the run and the main
  // stage.
  ASSERT_TRUE(logic->gameInitialized);
  ASSERT_EQ(logic->currentStage, logic->mainStage);
  EXPECT_FALSE(base::StateManager::Instance()->IsPaused());
  EXPECT_EQ(logic->pickInitialLanguage, c.expectLanguagePanel);
  EXPECT_EQ(ui->languagePanel->IsShown(), c.expectLanguagePanel);
  EXPECT_EQ(ui->mainMenuPanel->IsShown(), c.expectMainMenu);
  EXPECT_EQ(ui->hudPanel->IsShown(), c.expectTutorial);
  EXPECT_EQ(match().isTutorial, c.expectTutorial);
  EXPECT_EQ(logic->mainStage->stageStarted(), c.expectTutorial);
  if (c.expectTutorial) {
    EXPECT_EQ(match().match_style, StyleType::STANDARD);
    // Every tutorial step runs, even one the saved record has done.
    EXPECT_FALSE(match().tutorialData->stageMainHoldCompleted);
  }
  // The record is saved by the start-up, in the device's language on a first start.
  ASSERT_TRUE(engine::Preferences::HasKey(game::GlobalData::kPreferenceKey));
  // Parsing the stored text, rather than looking at globalData, shows that the record was really
  // written.
  auto parsed =
      game::GlobalData::Parse(engine::Preferences::GetString(game::GlobalData::kPreferenceKey), 5);
  ASSERT_TRUE(parsed.has_value());
  if (std::string(c.deviceLanguage) == "es") {
    EXPECT_EQ(parsed->currentLanguage, game::TextLanguage::ES);
  }
}

// Without a record, Spanish goes straight into the tutorial while French is asked for a language
// first. The two saved rows differ only in the bars flag, which decides between the tutorial and
// the main menu.
INSTANTIATE_TEST_SUITE_P(
    Branches, StartUpTest,
    ::testing::Values(StartCase{"FirstStartSpanish", "es", false, false, true, false, false},
                      StartCase{"FirstStartFrench", "fr", false, false, false, true, false},
                      StartCase{"SavedBarsNotDone", "en", true, false, true, false, false},
                      StartCase{"SavedBarsDone", "en", true, true, false, false, true}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// One step leaves the start-up pending, and 60 paused steps must not move it on; globalData still
// being null shows that not even the record was loaded. After the pause the full number of
// start-up frames is stepped again, so it does not matter how much the first step had used up.
TEST_F(LevelLogicTest, TheStartUpWaitsInScaledTimeAndDoesNothingWhilePaused) {
  LoadLevel("en");
  Step(1);
  base::StateManager::Instance()->Pause(true);
  Step(60);
  EXPECT_FALSE(logic->gameInitialized);
  EXPECT_EQ(logic->globalData, nullptr);
  base::StateManager::Instance()->Pause(false);
  Step(kStartUpFrames);
  EXPECT_TRUE(logic->gameInitialized);
}

// The run is first made unlike a fresh one in style, level, ammo, shield and coins, so each value
// checked after Init shows whether it was kept or set anew.
TEST_F(LevelLogicTest, RestartKeepsTheStyleAndTheVeryTutorialRecordWithAFreshRun) {
  StartLevel("en");
  match().match_style = StyleType::LASER;
  match().isTutorial = false;
  match().match_level = 2;
  match().match_subLevel = 3;
  match().ship_ammo = 0.0f;
  match().ship_shield = 0.0f;
  match().ship_coins = 40.0f;
  std::shared_ptr<game::TutorialData> tutorial = match().tutorialData;
  // Holding the old data keeps its memory in use; otherwise the new MatchData could be allocated
  // at the same address and the comparison below would fail by chance.
  std::shared_ptr<game::MatchData> old = logic->matchData;
  // Restarting out of a pause makes the unpaused state at the end Init's own doing.
  base::StateManager::Instance()->Pause(true);

  logic->Init(true, false);

  EXPECT_NE(logic->matchData, old);
  EXPECT_EQ(match().match_style, StyleType::LASER);
  // Compares addresses, so a copy with equal contents would not pass.
  EXPECT_EQ(match().tutorialData.get(), tutorial.get());
  EXPECT_FALSE(match().isTutorial);
  EXPECT_EQ(match().match_level, 0);
  EXPECT_EQ(match().match_subLevel, 0);
  // Gives the next check its meaning: with a maximum of 0, empty ammo would pass as full.
  EXPECT_GT(match().ship_maxAmmo, 0.0f);
  EXPECT_EQ(match().ship_ammo, match().ship_maxAmmo);
  EXPECT_EQ(match().ship_shield, match().ship_maxShield);
  EXPECT_EQ(match().ship_health, match().ship_maxHealth);
  EXPECT_EQ(match().ship_coins, 0.0f);
  EXPECT_EQ(logic->currentStage, logic->mainStage);
  EXPECT_TRUE(logic->mainStage->stageStarted());
  EXPECT_TRUE(ui->hudPanel->IsShown());
  EXPECT_FALSE(base::StateManager::Instance()->IsPaused());
}

TEST_F(LevelLogicTest, ANewRunTakesTheSelectedShipsUpgradesAndTheBalanceFactors) {
  StartLevel("en");
  const game::ConfigLevel& config = *hub->configLevel;
  // Ship 1 is read below, so the test stops here if the configuration has only one ship.
  ASSERT_GE(config.shipParams.size(), 2u);
  logic->globalData->selectedShip = 1;
  // The selection must be set before this call, which reads it to fill the new run.
  logic->InitMatchData();
  const game::ShipsParams& ship = config.shipParams[1];
  EXPECT_EQ(match().ship_maxHealth, ship.startHealth);
  EXPECT_FLOAT_EQ(match().ship_maxAmmo, config.upgradeParams.maxAmmo_percent * ship.startAmmo);
  EXPECT_FLOAT_EQ(match().ship_maxShield,
                  config.upgradeParams.maxShield_percent * ship.startShield);
  // The recharge rates build on the maxima after their upgrade factor: a factor of 0.5 on a
  // maximum of 10 gives 5.
  EXPECT_FLOAT_EQ(match().ship_ammoRechargeRate,
                  config.mainParams.ammoRechargeRate * match().ship_maxAmmo);
  EXPECT_FLOAT_EQ(match().ship_shieldRechargeRate,
                  config.mainParams.shieldRechargeRate * match().ship_maxShield);
  EXPECT_FLOAT_EQ(match().match_speedFactor, config.game_startSpeedFactor);
  // The run gets a copy of the saved tutorial progress, not the saved object itself.
  EXPECT_NE(match().tutorialData.get(), &logic->globalData->tutorialData);
  // Every stage's ship carries the chosen ship's looks.
  for (game::StageBase* stage : {static_cast<game::StageBase*>(logic->mainStage),
                                 static_cast<game::StageBase*>(logic->dodgeStage),
                                 static_cast<game::StageBase*>(logic->circleStage)})
    EXPECT_EQ(stage->ship->healthySprite.get(), ship.healthySprite.get());
  EXPECT_EQ(logic->mirrorStage->part2->veryDamagedSprite.get(), ship.veryDamagedSprite.get());
}

// --- Stage order ---------------------------------------------------------------------------

TEST_F(LevelLogicTest, TheTutorialRunPlaysCircleDodgeMirrorThenDealsEachSideStageOncePerThree) {
  StartLevel("en");
  ASSERT_TRUE(match().isTutorial);
  const StageType tutorialOrder[] = {StageType::CIRCLE, StageType::DODGE, StageType::MIRROR};
  // In level 0 of the tutorial run the sublevel decides the stage, so it is set by hand before
  // each call: 0 gives circle, 1 dodge and 2 mirror.
  for (int sub = 0; sub < 3; ++sub) {
    match().match_subLevel = sub;
    logic->NextOtherStage();
    EXPECT_EQ(logic->currentStage->stageType, tutorialOrder[sub]) << "sublevel " << sub;
  }

  // After the first tutorial level (and in every other run) the randomizer deals.
  match().match_level = 1;
  std::vector<StageType> dealt;
  // Thirty draws make ten deals of three, enough to look at nine borders between deals as well.
  for (int i = 0; i < 30; ++i) {
    match().match_subLevel = i % 3;
    logic->NextOtherStage();
    dealt.push_back(logic->currentStage->stageType);
  }
  for (size_t deal = 0; deal < dealt.size(); deal += 3) {
    // A set drops duplicates, so a deal that repeats a stage has fewer than three kinds and fails.
    std::set<StageType> kinds(dealt.begin() + static_cast<long>(deal),
                              dealt.begin() + static_cast<long>(deal) + 3);
    EXPECT_EQ(kinds, (std::set<StageType>{StageType::DODGE, StageType::MIRROR, StageType::CIRCLE}))
        << "deal at " << deal;
    EXPECT_EQ(kinds.count(StageType::MAIN), 0u);
  }
  // No side stage twice in a row, not even across two deals.
  for (size_t i = 1; i < dealt.size(); ++i) EXPECT_NE(dealt[i], dealt[i - 1]) << "draw " << i;
}

TEST_F(LevelLogicTest, TheLastSublevelOpensTheNextLevelAndClearsOnlyTheGroupCounters) {
  StartLevel("en");
  // Sublevels count from 0: with 4 per level the last one is 3.
  const int last = hub->configLevel->game_subLevelsPerLevel - 1;
  for (game::StageBase* stage : {static_cast<game::StageBase*>(logic->mainStage),
                                 static_cast<game::StageBase*>(logic->circleStage)}) {
    // Sample counts under made-up keys. The group counts must go when the level changes, the other
    // two must stay.
    data(stage).usedEnemyGroups[4] = 2;
    data(stage).usedEnemyCategories[7] = 1;
    data(stage).usedEnemyTemplates[9] = 3;
  }
  // Emptied so that the refill by NextMainStage can be seen.
  match().ship_ammo = 0.0f;
  match().match_subLevel = last - 1;
  // From last - 1 this only moves on to the last sublevel; the level and the group counters stay
  // as they are.
  logic->NextMainStage();
  EXPECT_EQ(match().match_level, 0);
  EXPECT_EQ(match().match_subLevel, last);
  EXPECT_EQ(match().ship_ammo, match().ship_maxAmmo);
  EXPECT_EQ(data(logic->mainStage).usedEnemyGroups.size(), 1u);

  // From the last sublevel the count rolls over: the sublevel returns to 0 and the level rises to
  // 1.
  logic->NextMainStage();
  EXPECT_EQ(match().match_level, 1);
  EXPECT_EQ(match().match_subLevel, 0);
  EXPECT_EQ(logic->currentStage, logic->mainStage);
  for (game::StageBase* stage : {static_cast<game::StageBase*>(logic->mainStage),
                                 static_cast<game::StageBase*>(logic->circleStage)}) {
    EXPECT_TRUE(data(stage).usedEnemyGroups.empty());
    EXPECT_EQ(data(stage).usedEnemyCategories.at(7), 1);
    EXPECT_EQ(data(stage).usedEnemyTemplates.at(9), 3);
  }
  EXPECT_TRUE(match().tutorialData->firstLevelCompleted);
  // The run works on a copy of the tutorial progress, so the flag must also reach the global data
  // and, below, the stored record.
  EXPECT_TRUE(logic->globalData->tutorialData.firstLevelCompleted);
  auto saved =
      game::GlobalData::Parse(engine::Preferences::GetString(game::GlobalData::kPreferenceKey), 5);
  ASSERT_TRUE(saved.has_value());
  EXPECT_TRUE(saved->tutorialData.firstLevelCompleted);
}

// --- Per frame and per step ----------------------------------------------------------------

struct KeyCase {
  // The expectations cross over: the finished hold step opens the right key, the finished shoot
  // step the left one.
  bool holdDone;
  bool shootDone;
  bool expectLeft;
  bool expectRight;
};

TEST_F(LevelLogicTest, TheKeyboardReachesTheStageOnlyOnceTheMatchingTutorialStepIsDone) {
  StartLevel("en");
  const KeyCase cases[] = {
      {false, false, false, false},
      {true, false, false, true},
      {false, true, true, false},
      {true, true, true, true},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hold " << c.holdDone << ", shoot " << c.shootDone);
    match().tutorialData->stageMainHoldCompleted = c.holdDone;
    match().tutorialData->stageMainShootCompleted = c.shootDone;
    // Set afresh in each round, so that a pressed flag can only come from the keys tapped here.
    data(logic->mainStage).stageStarted = true;
    data(logic->mainStage).leftPressed = false;
    data(logic->mainStage).rightPressed = false;
    // A is a left key and RightArrow a right one; the paused check further down taps the other
    // two.
    TapKeys({engine::Key::A, engine::Key::RightArrow});
    EXPECT_EQ(data(logic->mainStage).leftPressed, c.expectLeft);
    EXPECT_EQ(data(logic->mainStage).rightPressed, c.expectRight);
    ReleaseTappedKeys();
    EXPECT_FALSE(data(logic->mainStage).leftPressed);
    EXPECT_FALSE(data(logic->mainStage).rightPressed);
  }
  // Paused, nothing gets through.
  base::StateManager::Instance()->Pause(true);
  TapKeys({engine::Key::LeftArrow, engine::Key::D});
  EXPECT_FALSE(data(logic->mainStage).leftPressed);
  EXPECT_FALSE(data(logic->mainStage).rightPressed);
  ReleaseTappedKeys();
}

TEST_F(LevelLogicTest, InvulnerabilityFallsWithTheSpeedFactorAndRunTimeDoesNot) {
  StartLevel("en");
  // Half a second adds 0.5 to the run time at either speed. Invulnerability falls from 1 to 0.5 at
  // speed 1, and to 0 at speed 2.
  for (float speed : {1.0f, 2.0f}) {
    SCOPED_TRACE(speed);
    match().match_speedFactor = speed;
    match().match_invincibleTime = 1.0f;
    match().match_gameTime = 0.0f;
    // 25 fixed steps of 0.02 s: half a second of run time.
    for (int i = 0; i < 25; ++i) {
      // Moving the clock by one fixed step per tick keeps the number of fixed steps exact, which
      // whole frames would not.
      platform.Advance(engine::Time::fixedDeltaTime());
      engine.Tick();
    }
    EXPECT_NEAR(match().match_gameTime, 0.5f, 1e-4f);
    EXPECT_NEAR(match().match_invincibleTime, 1.0f - 0.5f * speed, 1e-4f);
  }
  // Paused, neither counts.
  base::StateManager::Instance()->Pause(true);
  match().match_invincibleTime = 1.0f;
  Step(10);
  EXPECT_EQ(match().match_invincibleTime, 1.0f);
}

TEST_F(LevelLogicTest, UnpausingWaitsOneRealSecondAndQuittingDropsAPendingUnpause) {
  StartLevel("en");
  base::StateManager::Instance()->Pause(true);
  logic->WaitToUnpause();
  // At 30 frames a second, 27 steps are 0.9 s and 32 are about 1.07 s, so the unpause falls
  // between the two checks.
  Step(27);
  EXPECT_TRUE(base::StateManager::Instance()->IsPaused());
  Step(5);
  EXPECT_FALSE(base::StateManager::Instance()->IsPaused());

  base::StateManager::Instance()->Pause(true);
  logic->WaitToUnpause();
  // If the second wait were not dropped here, the 40 steps that follow, about 1.3 s, would be long
  // enough for it to unpause the game.
  logic->ExitGame();
  Step(40);
  // The exit's own waits are scaled, so a paused game neither unpauses nor quits.
  EXPECT_TRUE(base::StateManager::Instance()->IsPaused());
  EXPECT_FALSE(platform.QuitRequested());
  base::StateManager::Instance()->Pause(false);
  Step(40);
  EXPECT_TRUE(platform.QuitRequested());
  EXPECT_TRUE(ui->fadePanel->activeSelf());
}

TEST_F(LevelLogicTest, DevelopmentKeysActOnlyWhenSwitchedOn) {
  StartLevel("en");
  ASSERT_TRUE(logic->mainStage->stageStarted());
  const float coins = match().ship_coins;
  TapKeys({engine::Key::K, engine::Key::KeypadPlus, engine::Key::X});
  ReleaseTappedKeys();
  // Leaves time for the stage change that X would start, so that its absence is a real result.
  Step(40);
  EXPECT_FALSE(logic->invincible);
  EXPECT_EQ(match().ship_coins, coins);
  EXPECT_EQ(logic->currentStage, logic->mainStage);
  EXPECT_TRUE(logic->mainStage->stageStarted());

  logic->developEnabled = true;
  // X is left for a tap of its own, because it leaves the main stage.
  TapKeys({engine::Key::K, engine::Key::KeypadPlus, engine::Key::N, engine::Key::Keypad2});
  ReleaseTappedKeys();
  EXPECT_TRUE(logic->invincible);
  EXPECT_EQ(match().ship_coins, coins + 100.0f);
  EXPECT_EQ(logic->globalData->currentLanguage, game::TextLanguage::ES);
  // X ends the stage as if cleared: the tutorial run goes on to the circle stage.
  TapKeys({engine::Key::X});
  ReleaseTappedKeys();
  Step(40);
  EXPECT_EQ(logic->currentStage, logic->circleStage);

  // A ship key beyond the configured ships is ignored rather than read past the list.
  const size_t ships = hub->configLevel->shipParams.size();
  logic->globalData->selectedShip = 0;
  // With five ships or more F5 would be a valid choice, so the check applies only below that.
  if (ships < 5) {
    TapKeys({engine::Key::F5});
    ReleaseTappedKeys();
    EXPECT_EQ(logic->globalData->selectedShip, 0);
  }
  TapKeys({engine::Key::F2});
  ReleaseTappedKeys();
  // F2 stands for index 1, the second ship; with a single ship the selection stays at 0.
  EXPECT_EQ(logic->globalData->selectedShip, ships >= 2 ? 1 : 0);
}

}  // namespace
}  // namespace gametest
