/*
 * Drives the game-over panel inside a running play scene and checks what the player sees and what
 * is saved at the end of a run. The fixture saves a record, starts the level and keeps a pointer
 * to the panel; a test then sets the match and the live record, opens the panel and steps frames
 * to the moment it wants to look at. The sequence runs in a fixed order: medal after a victory,
 * results, coins turned into experience, unlock popups, then the buttons. Match and record values
 * must be set before the opening, which already works from them. Some tests call a panel method
 * directly instead.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "base/effects/BaseFillBar2D.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/data/DataError.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/MainMenuPanel.h"

namespace gametest {
namespace {

using game::GlobalData;
using game::StyleType;
using Extensions = base::BaseExtensionsUtilities;

// A closing object stays active until its leaving transition ends, so activeSelf alone would still
// count it as open. Tests that wait for an object to be switched off use plain activeSelf instead.
bool Up(const engine::GameObject* object) {
  return object->activeSelf() && !Extensions::IsOnTransitionOut(object);
}

// The play scene after start-up with a returning player's save (the menu is up), so the
// game-over panel can be opened on a known record.
class GameOverTest : public LevelFixture {
 protected:
  // The record has to be saved before StartLevel, because the start-up loads it. Fields not set
  // here keep their defaults, so the stored experience is 0, and later tests use that 0 to tell
  // whether a save has taken place.
  void SetUp() override {
    SaveRecord([](GlobalData& g) {
      game::TutorialData& t = g.tutorialData;
      t.stageMainHoldCompleted = t.stageMainShootCompleted = t.stageMainShieldCompleted = true;
      t.stageMainBarsCompleted = t.stageMainChargeCompleted = t.stageDodgeCompleted = true;
      t.stageMirrorCompleted = t.stageCircleCompleted = t.firstLevelCompleted = true;
    });
    StartLevel("en");
    panel = ui->gameOverPanel;
  }

  // The live record in memory. Changing it through this reference saves nothing by itself, so it
  // can differ from Stored() until the game code saves.
  GlobalData& global() { return *logic->globalData; }
  // What a restart of the program would read.
  GlobalData Stored() {
    std::optional<GlobalData> g =
        GlobalData::Parse(engine::Preferences::GetString(GlobalData::kPreferenceKey), 0);
    // A record that doesn't parse is reported here and replaced by a default one, so the caller's
    // own checks still run. ASSERT_TRUE would not compile, since it returns without a value and
    // this function has to return one.
    EXPECT_TRUE(g.has_value());
    return g.value_or(GlobalData{});
  }

  // The coins go in first: the score and the best score are worked out during the opening, before
  // any frame is stepped.
  void Open(bool victory, float coins) {
    match().match_coinsCollected = coins;
    ui->ShowGameOverPanel(victory);
  }

  // Real seconds; the game is paused while the panel is up.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 30.0 + 0.5)); }
  // Steps until the condition holds (at most `limit` seconds); the seconds it took.
  double StepUntil(const std::function<bool()>& done, double limit = 20.0) {
    // The condition is tested before the first step, so one that already holds gives 0. With the
    // default limit the loop ends after 600 frames. A timeout is a non-fatal failure, so the test
    // goes on, and the condition is evaluated once more after the loop, so it must not change
    // anything.
    int frames = 0;
    while (!done() && frames < limit * 30) {
      Step(1);
      ++frames;
    }
    EXPECT_TRUE(done()) << "still waiting after " << limit << " s";
    return frames / 30.0;
  }

  // Invokes the button's event directly, without pointer input and without checking that the
  // button is on screen, so a test has to bring the panel to the right point first.
  static void Click(engine::GameObject* object) {
    object->GetComponent<engine::Button>()->onClick.Invoke();
  }
  static const std::string& TextOf(const engine::Text* text) { return text->text; }

  // Null until SetUp has started the level. The fixture takes it from the UI and doesn't own it.
  game::GameOverPanel* panel = nullptr;
};

// Level and sub-level count from zero, so 1 and 2 show as "2-3". The time loses its fraction:
// 3725.4 s is 1 hour, 2 minutes and 5 seconds. The run scores 0, so the saved best of 40 stays on
// show.
TEST_F(GameOverTest, ADefeatShowsTheRunsFiguresAndThenTheButtons) {
  global().standardHighscore = 40;
  match().match_gameTime = 3725.4f;
  match().match_enemiesKilled = 7;
  match().match_level = 1;
  match().match_subLevel = 2;
  Open(false, 0.0f);

  EXPECT_TRUE(game::LevelLogic::IsPaused());
  EXPECT_TRUE(panel->IsShown());
  EXPECT_EQ(TextOf(panel->titleText), "GAME OVER");
  EXPECT_EQ(panel->titleImage->sprite.name(), panel->defeatSprite.name());
  EXPECT_EQ(TextOf(panel->gameTimeText), "01:02:05");
  EXPECT_EQ(TextOf(panel->enemiesKilledText), "7");
  EXPECT_EQ(TextOf(panel->levelReachedText), "2-3");
  EXPECT_EQ(TextOf(panel->scoreText), "Score: 0");
  EXPECT_EQ(TextOf(panel->highScoreText), "Mode best: 40");
  EXPECT_EQ(TextOf(panel->currentExpLevelText), "Next reward: 0 / 150");
  EXPECT_TRUE(Up(panel->scorePanel));
  EXPECT_FALSE(panel->medalPanel->activeSelf());

  // Results, 1.5 s; no coins, so the record is saved at once; then 0.5 s to the buttons.
  StepSeconds(1.9);
  EXPECT_FALSE(panel->quitButton->activeSelf());
  EXPECT_FALSE(panel->playAgainButton->activeSelf());
  // At 30 frames a second the first wait is 57 frames and this one 7.5, rounded up to 8. The two
  // groups of checks therefore fall at 1.9 s and about 2.17 s, either side of the 2.0 s at which
  // the buttons are due.
  StepSeconds(0.25);
  EXPECT_TRUE(Up(panel->quitButton));
  EXPECT_TRUE(Up(panel->playAgainButton));
  EXPECT_FALSE(panel->shipPanel->activeSelf());
  EXPECT_FALSE(panel->stylePanel->activeSelf());
  EXPECT_EQ(global().exp, 0);
  EXPECT_FALSE(global().gameFinished);
  EXPECT_TRUE(game::LevelLogic::IsPaused());
}

// 5.9 s shows as 00:05: seconds are cut off, not rounded, and the hours are left out instead of
// being shown as 00.
TEST_F(GameOverTest, TimeUnderAnHourShowsMinutesAndSecondsOnly) {
  match().match_gameTime = 5.9f;
  Open(false, 0.0f);
  EXPECT_EQ(TextOf(panel->gameTimeText), "00:05");
}

// One run's coins with the score they count for and the experience they add. The two round
// differently, so 12.6 coins give a score of 12 but 13 experience.
struct TransferCase {
  const char* name;
  float coins;
  int score;
  int exp;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TransferCase& c, std::ostream* os) { *os << c.name; }

// GameOverTest is a plain fixture, so the parameter comes in through WithParamInterface as a
// second base; TestWithParam would bring in a second ::testing::Test.
class CoinTransferTest : public GameOverTest, public ::testing::WithParamInterface<TransferCase> {};

// The score drops the fraction; the experience counts whole ticks and rounds what is left,
// an exact half to even.
TEST_P(CoinTransferTest, CoinsBecomeExperienceAndAreSaved) {
  const TransferCase& c = GetParam();
  global().exp = 1000;  // level 3, 200 into its 600
  Open(false, c.coins);
  EXPECT_EQ(panel->obtainedScore, c.score);
  // Long enough for the whole sequence: 1.5 s of results, up to 60 ticks of two frames (4 s) and
  // 0.5 s before the buttons.
  StepSeconds(6.0);
  EXPECT_EQ(global().exp, 1000 + c.exp);
  EXPECT_EQ(Stored().exp, 1000 + c.exp);
  EXPECT_EQ(TextOf(panel->currentExpLevelText),
            "Next reward: " + std::to_string(200 + c.exp) + " / 600");
  // For 12.6 coins this is 213 / 600, or 0.355. Text and bar must both follow the rounded
  // experience, not the coin count.
  EXPECT_FLOAT_EQ(panel->expBar->Percent(), (200.0f + c.exp) / 600.0f);
  EXPECT_TRUE(Up(panel->quitButton));
}

INSTANTIATE_TEST_SUITE_P(Rounding, CoinTransferTest,
                         ::testing::Values(TransferCase{"TwelvePointSix", 12.6f, 12, 13},
                                           TransferCase{"TwoAndAHalf", 2.5f, 2, 2},
                                           TransferCase{"OnePointSeven", 1.7f, 1, 2},
                                           TransferCase{"UnderHalf", 0.4f, 0, 0},
                                           TransferCase{"Hundreds", 300.0f, 300, 300}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sixtieth of the coins per 0.05 s tick; at 30 frames a second each tick takes two frames.
TEST_F(GameOverTest, TheTransferRunsInEvenStepsAfterTheResults) {
  global().exp = 1000;
  Open(false, 600.0f);
  StepSeconds(1.5);
  EXPECT_EQ(global().exp, 1000);
  StepSeconds(1.0);
  // 600 coins make 10 per tick. One second holds 30 frames, so about 15 ticks and a gain near 150;
  // the bounds below leave room for a few ticks more or less, while the remainder catches a step
  // that isn't a whole 10.
  EXPECT_EQ((global().exp - 1000) % 10, 0);
  EXPECT_GT(global().exp, 1000 + 100);
  EXPECT_LT(global().exp, 1000 + 400);
  // All 60 ticks take 120 frames, or 4 s, so the transfer ends around 5.5 s, inside the 6 s
  // stepped by the end of this wait.
  StepSeconds(3.5);
  EXPECT_EQ(global().exp, 1600);
}

TEST_F(GameOverTest, AtTheMaximumLevelTheBarIsFullAndNoCoinsAreConverted) {
  global().exp = 100000;
  // The run scores 500, so a best of 1000 keeps the highscore update from saving. With a lower
  // best the record would be stored and the check on the stored experience would fail.
  global().standardHighscore = 1000;
  Open(false, 500.0f);
  EXPECT_EQ(TextOf(panel->currentExpLevelText), "Max level reached!");
  EXPECT_FLOAT_EQ(panel->expBar->Percent(), 1.0f);
  StepSeconds(5.0);
  EXPECT_EQ(global().exp, 100000);
  // Nothing was saved.
  EXPECT_EQ(Stored().exp, 0);
  EXPECT_TRUE(Up(panel->quitButton));
}

TEST_F(GameOverTest, ReachingTheMaximumLevelStopsTheTransfer) {
  global().exp = 4900 - 10;  // 10 short of the last level
  Open(false, 300.0f);
  // 300 coins make 5 per tick. The last level also unlocks a ship, so its popup may come before
  // the buttons; the wait accepts either.
  StepUntil([&] { return panel->quitButton->activeSelf() || panel->shipPanel->activeSelf(); });
  EXPECT_EQ(global().GetCurrentExpLevel(), 7);
  // Two ticks of five reach the line; the rest of the coins stay unconverted.
  EXPECT_EQ(global().exp, 4900);
  EXPECT_EQ(Stored().exp, global().exp);
  EXPECT_EQ(TextOf(panel->currentExpLevelText), "Max level reached!");
  EXPECT_FLOAT_EQ(panel->expBar->Percent(), 1.0f);
}

// A saved best and a run's score for one style, with the best expected afterwards, the leaderboard
// to report to and whether the record gets written.
struct HighscoreCase {
  const char* name;
  StyleType style;
  // A pointer to member lets one test body read and write a different highscore for each style.
  int GlobalData::*field;
  game::SocialManager::LeaderBoardsName board;
  int saved;
  int score;
  int best;
  bool stored;
};

void PrintTo(const HighscoreCase& c, std::ostream* os) { *os << c.name; }

class HighscoreTest : public GameOverTest, public ::testing::WithParamInterface<HighscoreCase> {};

TEST_P(HighscoreTest, KeepsTheStylesBestAndReportsTheRunsScore) {
  const HighscoreCase& c = GetParam();
  match().match_style = c.style;
  // Member access binds tighter than .*, so this reads c.field first and then applies it to the
  // record.
  global().*c.field = c.saved;
  global().exp = 77;  // not saved unless the best score is
  // The panel isn't opened here, so the test supplies the score that an opening would have worked
  // out from the coins.
  panel->obtainedScore = c.score;
  EXPECT_EQ(panel->UpdateHighscore(), c.best);
  EXPECT_EQ(global().*c.field, c.best);
  EXPECT_EQ(Stored().exp, c.stored ? 77 : 0);
  EXPECT_EQ(panel->saveToLeaderBoardName, c.board);
  // The leaderboard gets the run's own score even when it is no best: with 90 saved and a run of
  // 20, the best stays 90 and 20 is reported.
  EXPECT_EQ(panel->saveToLeaderBoardScore, c.score);
}

// The rows cover a score above, equal to and below the saved best. An equal one, 50 against 50, is
// no new best and must not write the record.
INSTANTIATE_TEST_SUITE_P(
    Styles, HighscoreTest,
    ::testing::Values(
        HighscoreCase{"StandardNewBest", StyleType::STANDARD, &GlobalData::standardHighscore,
                      game::SocialManager::LeaderBoardsName::normal, 10, 11, 11, true},
        HighscoreCase{"LaserEqual", StyleType::LASER, &GlobalData::laserHighscore,
                      game::SocialManager::LeaderBoardsName::laser, 50, 50, 50, false},
        HighscoreCase{"OneDimensionLower", StyleType::ONEDIMENSION,
                      &GlobalData::oneDimensionHighscore,
                      game::SocialManager::LeaderBoardsName::one_dimension, 90, 20, 90, false},
        HighscoreCase{"PatientNewBest", StyleType::PATIENT, &GlobalData::patientHighscore,
                      game::SocialManager::LeaderBoardsName::patient, 0, 5, 5, true},
        HighscoreCase{"InfiniteLower", StyleType::INFINITE, &GlobalData::infiniteHighscore,
                      game::SocialManager::LeaderBoardsName::infinite, 8, 7, 8, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The laser run is worth 30, above both the standard best of 5 and the laser best of 0, so a
// mix-up of styles would show. No frame is stepped: the best is settled during the opening.
TEST_F(GameOverTest, AHighscoreOfAnotherStyleIsLeftAlone) {
  match().match_style = StyleType::LASER;
  global().standardHighscore = 5;
  Open(false, 30.0f);
  EXPECT_EQ(global().standardHighscore, 5);
  EXPECT_EQ(global().laserHighscore, 30);
}

// An empty optional means that popup must stay closed. A nullptr change becomes an empty
// std::function, which tests false, so the configuration is then used as loaded.
struct UnlockCase {
  const char* name;
  int level;
  std::function<void(game::ConfigLevel&)> change;
  std::optional<StyleType> style;
  std::optional<int> ship;
};

void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class UnlockTest : public GameOverTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, ALevelOpensTheStyleOrTheShipItUnlocks) {
  const UnlockCase& c = GetParam();
  game::ConfigLevel& config = *hub->configLevel;
  // The test edits the hub's configuration in place, so it copies it first and puts it back at the
  // end. The checks in between are EXPECTs, which don't leave the function; an ASSERT would skip
  // the restore.
  const game::ConfigLevel saved = config;
  if (c.change) c.change(config);
  panel->ShowUnlocked(c.level);
  EXPECT_EQ(panel->stylePanel->activeSelf(), c.style.has_value());
  EXPECT_EQ(panel->shipPanel->activeSelf(), c.ship.has_value());
  if (c.style) {
    EXPECT_EQ(panel->unlockedStyle, *c.style);
  }
  if (c.ship) {
    EXPECT_EQ(panel->unlockedShip, *c.ship);
    EXPECT_EQ(panel->shipVisual->sprite.name(), config.shipParams[*c.ship].icon.name());
  }
  config = saved;
}

// When a level matches several unlocks, one popup opens: a style goes before a ship, and of two
// ships the one with the higher index wins. Ship indexes start at 0, so the second ship is 1.
INSTANTIATE_TEST_SUITE_P(
    Levels, UnlockTest,
    ::testing::Values(UnlockCase{"Laser", 1, nullptr, StyleType::LASER, std::nullopt},
                      UnlockCase{"OneDimension", 3, nullptr, StyleType::ONEDIMENSION, std::nullopt},
                      UnlockCase{"Patient", 5, nullptr, StyleType::PATIENT, std::nullopt},
                      UnlockCase{"SecondShip", 2, nullptr, std::nullopt, 1},
                      UnlockCase{"LastShip", 7, nullptr, std::nullopt, 4},
                      UnlockCase{"StyleBeforeShip", 1,
                                 [](game::ConfigLevel& c) { c.shipParams[2].expLevelNeeded = 1; },
                                 StyleType::LASER, std::nullopt},
                      UnlockCase{"LastOfTwoShips", 2,
                                 [](game::ConfigLevel& c) { c.shipParams[3].expLevelNeeded = 2; },
                                 std::nullopt, 3},
                      UnlockCase{"InfiniteNeverByLevel", 7,
                                 [](game::ConfigLevel& c) {
                                   c.styleParams.infinite_expLevelNeeded = 7;
                                   // Level 7 would otherwise open the last ship. With that out of
                                   // reach, no popup at all shows that the infinite style's level
                                   // setting is ignored.
                                   c.shipParams[4].expLevelNeeded = 99;
                                 },
                                 std::nullopt, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameOverTest, TheShipPopupShowsTheShipsLooksAndStartingStats) {
  const game::ConfigLevel& config = *hub->configLevel;
  const game::ShipsParams& ship = config.shipParams[2];
  // Uneven y and z values show that the popup changes x alone and keeps the other two.
  panel->healthStatBar->transform().SetLocalScale({1.0f, 0.5f, 2.0f});
  panel->ShowShipPanel(2);
  EXPECT_EQ(panel->shipBackImage->color, ship.backColor);
  const glm::vec3 health = panel->healthStatBar->transform().localScale();
  EXPECT_FLOAT_EQ(health.x,
                  static_cast<float>(ship.startHealth) / config.upgradeParams.maxHealth_limit);
  EXPECT_FLOAT_EQ(health.y, 0.5f);
  EXPECT_FLOAT_EQ(health.z, 2.0f);
  EXPECT_FLOAT_EQ(panel->shieldStatBar->transform().localScale().x,
                  static_cast<float>(ship.startShield) / config.upgradeParams.maxShield_limit);
  EXPECT_FLOAT_EQ(panel->ammoStatBar->transform().localScale().x,
                  static_cast<float>(ship.startAmmo) / config.upgradeParams.maxAmmo_limit);
}

TEST_F(GameOverTest, TheStylePopupShowsTheStylesIconDescriptionAndName) {
  const game::StyleParams& styles = hub->configLevel->styleParams;
  panel->ShowStylePanel(StyleType::PATIENT);
  EXPECT_EQ(panel->styleVisual->sprite.name(), styles.patient_icon.name());
  EXPECT_EQ(TextOf(panel->descriptionText), styles.patient_description->en);
  EXPECT_EQ(TextOf(panel->styleTitleText), "New mode unlocked: Patient!");
  panel->ShowStylePanel(StyleType::INFINITE);
  EXPECT_EQ(TextOf(panel->styleTitleText), "New mode unlocked: Infinite!");
  // The name goes where each language puts it.
  global().ChangeLanguage(game::TextLanguage::JA);
  panel->ShowStylePanel(StyleType::LASER);
  // (The zero width spaces are the text's line-break marks.)
  EXPECT_EQ(TextOf(panel->styleTitleText), "新モード\u200B「レーザー」を\u200B解放！");
  global().ChangeLanguage(game::TextLanguage::EN);
  panel->ShowStylePanel(StyleType::PATIENT);
  // The standard style has no popup of its own: what was there stays.
  panel->ShowStylePanel(StyleType::STANDARD);
  // The call does record the style, while the description is still the one from the Patient popup
  // before it.
  EXPECT_EQ(panel->unlockedStyle, StyleType::STANDARD);
  EXPECT_EQ(TextOf(panel->descriptionText), styles.patient_description->en);
}

TEST_F(GameOverTest, TwoLevelsGainedShowTwoPopupsInTurn) {
  // 300 coins make 5 per tick, so two ticks reach 150, and the full 300 end at 440, past the start
  // of level 2 as well.
  global().exp = 140;  // ten short of level 1 (laser); level 2 brings the second ship
  Open(false, 300.0f);
  StepUntil([&] { return panel->stylePanel->activeSelf(); });
  EXPECT_EQ(panel->unlockedStyle, StyleType::LASER);
  EXPECT_FALSE(panel->shipPanel->activeSelf());
  StepSeconds(3.0);  // the sequence waits for the player
  EXPECT_TRUE(Up(panel->stylePanel));
  EXPECT_FALSE(panel->quitButton->activeSelf());

  Click(panel->closeStyleButton);
  StepUntil([&] { return !panel->stylePanel->activeSelf(); });
  // The wait before this one ended when the style popup was switched off, so the gap runs from
  // there to the next popup: at least 0.5 s, at most 0.6 s plus one frame.
  const double gap = StepUntil([&] { return panel->shipPanel->activeSelf(); });
  EXPECT_GE(gap, 0.5 - 1e-6);
  EXPECT_LE(gap, 0.6 + 1.0 / 30.0);
  EXPECT_EQ(panel->unlockedShip, 1);

  Click(panel->closeShipButton);
  StepSeconds(1.2);
  EXPECT_TRUE(Up(panel->quitButton));
  EXPECT_TRUE(game::LevelLogic::IsPaused());
}

TEST_F(GameOverTest, TheFirstVictoryShowsTheMedalThenResultsThenTheInfiniteStyle) {
  // 20 coins take 140 to 160, past level 1 but short of level 2. The laser popup thus comes from
  // the experience and the infinite one from the victory.
  global().exp = 140;
  match().match_style = StyleType::PATIENT;
  Open(true, 20.0f);
  EXPECT_FALSE(panel->medalPanel->activeSelf());
  StepSeconds(0.55);
  EXPECT_TRUE(Up(panel->medalPanel));
  StepSeconds(3.0);
  // Nothing goes on while the medal is up.
  EXPECT_FALSE(panel->scorePanel->activeSelf());
  EXPECT_EQ(global().exp, 140);

  Click(panel->closeMedalButton);
  StepUntil([&] { return panel->scorePanel->activeSelf(); });
  EXPECT_EQ(TextOf(panel->titleText), "VICTORY!");
  EXPECT_EQ(panel->titleImage->sprite.name(), panel->victorySprite.name());
  StepUntil([&] { return panel->stylePanel->activeSelf(); });
  EXPECT_EQ(panel->unlockedStyle, StyleType::LASER);
  EXPECT_FALSE(global().gameFinished);

  Click(panel->closeStyleButton);
  // The same panel object serves both styles and stays active while it closes. Without the
  // transition check the wait would end at once on the laser popup that was just dismissed.
  StepUntil([&] {
    return panel->stylePanel->activeSelf() && !Extensions::IsOnTransitionOut(panel->stylePanel);
  });
  EXPECT_EQ(panel->unlockedStyle, StyleType::INFINITE);
  EXPECT_TRUE(global().gameFinished);
  EXPECT_TRUE(Stored().gameFinished);

  Click(panel->closeStyleButton);
  StepSeconds(1.2);
  EXPECT_TRUE(Up(panel->quitButton));
  // Closing a popup, unlike pressing its try button, leaves the match's style alone.
  EXPECT_EQ(match().match_style, StyleType::PATIENT);
}

TEST_F(GameOverTest, ALaterVictoryDoesNotOfferTheInfiniteStyleAgain) {
  global().gameFinished = true;
  Open(true, 0.0f);
  StepSeconds(0.6);
  Click(panel->closeMedalButton);
  StepUntil([&] { return Up(panel->quitButton); });
  EXPECT_FALSE(panel->stylePanel->activeSelf());
}

TEST_F(GameOverTest, TryingAShipLetsTheOtherPopupsFollowThenRestartsWithIt) {
  global().exp = 140;
  Open(true, 300.0f);
  StepSeconds(0.6);
  Click(panel->closeMedalButton);
  StepUntil([&] { return panel->stylePanel->activeSelf(); });
  Click(panel->closeStyleButton);
  StepUntil([&] { return panel->shipPanel->activeSelf(); });
  Click(panel->tryShipButton);
  EXPECT_EQ(global().selectedShip, 1);
  // The infinite style still comes after the first victory.
  StepUntil([&] { return panel->stylePanel->activeSelf(); });
  EXPECT_EQ(panel->unlockedStyle, StyleType::INFINITE);
  Click(panel->closeStyleButton);
  // Holding the old match keeps it alive, so the new one can't be allocated at the same address
  // and the comparison below is reliable.
  const std::shared_ptr<game::MatchData> old = logic->matchData;
  StepUntil([&] { return logic->matchData != old; });
  // The restart takes the place of the final buttons, so they never came up.
  EXPECT_FALSE(panel->quitButton->activeSelf());
  EXPECT_FALSE(game::LevelLogic::IsPaused());
  EXPECT_TRUE(ui->hudPanel->IsShown());
  EXPECT_EQ(match().upgrade_maxHealth, hub->configLevel->shipParams[1].startHealth);
  EXPECT_EQ(match().match_style, StyleType::STANDARD);
  // The panel's blocks leave, then the panel itself goes off.
  StepSeconds(0.5);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(GameOverTest, TryingAStyleRestartsInThatStyle) {
  global().exp = 140;
  global().gameFinished = true;
  Open(false, 20.0f);
  StepUntil([&] { return panel->stylePanel->activeSelf(); });
  Click(panel->tryStyleButton);
  const std::shared_ptr<game::MatchData> old = logic->matchData;
  StepUntil([&] { return logic->matchData != old; });
  EXPECT_EQ(match().match_style, StyleType::LASER);
  EXPECT_TRUE(ui->hudPanel->IsShown());
  EXPECT_FALSE(game::LevelLogic::IsPaused());
}

TEST_F(GameOverTest, TheButtonsStartANewRunOrGoBackToTheMenu) {
  match().match_style = StyleType::ONEDIMENSION;
  Open(false, 0.0f);
  StepUntil([&] { return Up(panel->playAgainButton); });
  std::shared_ptr<game::MatchData> old = logic->matchData;
  Click(panel->playAgainButton);
  // The new match is there as soon as the click returns, with no frame stepped, whereas the try
  // buttons are followed by a wait.
  EXPECT_NE(logic->matchData, old);
  EXPECT_EQ(match().match_style, StyleType::ONEDIMENSION);
  EXPECT_TRUE(ui->hudPanel->IsShown());
  EXPECT_FALSE(game::LevelLogic::IsPaused());

  Open(false, 0.0f);
  StepUntil([&] { return Up(panel->quitButton); });
  Click(panel->quitButton);
  EXPECT_TRUE(ui->mainMenuPanel->IsShown());
  EXPECT_FALSE(game::LevelLogic::IsPaused());
  StepSeconds(0.5);
  EXPECT_FALSE(panel->IsShown());
}

TEST_F(GameOverTest, HidingStopsTheSequenceAndReopeningStartsItAfresh) {
  global().exp = 1000;
  Open(false, 300.0f);
  StepSeconds(2.5);
  ui->ShowMainMenuPanel();
  // At 2.5 s about one second of the transfer has run: some 15 ticks of 5, so near 1075. The 4 s
  // that follow would finish it if it were still running.
  const int stopped = global().exp;
  EXPECT_GT(stopped, 1000);
  EXPECT_LT(stopped, 1300);
  StepSeconds(4.0);
  EXPECT_EQ(global().exp, stopped);
  EXPECT_FALSE(panel->IsShown());

  // A new opening measures from the experience it finds and shows its blocks again.
  Open(true, 0.0f);
  // The experience is now near 1075, so an opening that kept old state could show a stale level,
  // victory flag or score panel.
  EXPECT_EQ(panel->currentLevel, global().GetCurrentExpLevel());
  EXPECT_TRUE(panel->victory);
  EXPECT_FALSE(panel->playAgain);
  EXPECT_FALSE(panel->scorePanel->activeSelf());
  StepSeconds(0.6);
  EXPECT_TRUE(Up(panel->medalPanel));
}

TEST_F(GameOverTest, ATextMissingFromTheConfigurationStopsWithItsName) {
  hub->configText->GameOver_Score_Label.Set(nullptr, "");
  try {
    // The error has to come out of the opening itself, and it is caught by hand so that its file
    // and JSON path can be checked.
    Open(false, 0.0f);
    FAIL() << "expected a DataError";
  } catch (const engine::DataError& e) {
    EXPECT_NE(e.file().find("text.json"), std::string::npos);
    EXPECT_EQ(e.jsonPath(), "/GameOver_Score_Label");
  }
}

}  // namespace
}  // namespace gametest
