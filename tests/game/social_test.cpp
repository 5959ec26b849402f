// Achievements, leaderboards and the run log as the game uses them: what a game over reports to
// the platform's social service (none, one that signs in, one that is refused), what the menu
// opens, the on-device service's two panels, and the analytics hooks' run log.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelFixture.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/platform/SocialService.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/social/AnalyticsManager.h"
#include "game/social/SocialManager.h"
#include "game/ui/AchievementsPanel.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/LeaderboardsPanel.h"
#include "game/ui/MainMenuPanel.h"
#include "game/ui/PausePanel.h"

namespace gametest {
namespace {

using game::GlobalData;
using game::SocialManager;
using game::StyleType;
using Screen = engine::SocialService::Screen;

// A platform's service as the game sees it: answers sign-in on a later frame, as the real
// ones do, and writes down every report and screen.
class FakeService : public engine::SocialService {
 public:
  // Tests set this to stand for a player who is signed in already; otherwise only the posted
  // answer in Authenticate changes it.
  bool signedIn = false;
  // Read when the posted answer runs, not when sign-in is asked for, so a test can still change it
  // in between.
  bool acceptsSignIn = true;
  int signInsAsked = 0;
  // One string for each report, in the order of the calls, so a comparison with an expected list
  // checks order and number as well as content.
  std::vector<std::string> reports;
  std::vector<Screen> shown;

  bool Present() const override { return true; }
  bool IsAuthenticated() const override { return signedIn; }
  // Counts the request at once but changes the sign-in state and answers only when the main thread
  // runs its posted work. Between the two, the game sees a service that is asked but not yet
  // signed in.
  void Authenticate(Answer answer) override {
    ++signInsAsked;
    engine::Engine::Current().mainThread().Post([this, answer] {
      signedIn = acceptsSignIn;
      answer(acceptsSignIn);
    });
  }
  // The answer is left uncalled here and in ReportScore, so the tests pass only if the game does
  // not depend on hearing back about a report.
  void ReportProgress(const std::string& id, double percent, Answer) override {
    reports.push_back(id + " " + std::to_string(static_cast<int>(percent)));
  }
  void ReportScore(const std::string& id, int64_t score, int64_t level, Answer) override {
    reports.push_back(id + " " + std::to_string(score) + " level " + std::to_string(level));
  }
  void ShowScreen(Screen screen) override { shown.push_back(screen); }
};

// An object on its way out is still active, so being active is not enough to count as up. A null
// object counts as not up.
bool Up(const engine::GameObject* object) {
  return object && object->activeSelf() &&
         !base::BaseExtensionsUtilities::IsOnTransitionOut(object);
}

// A returning player at the last experience level (no coins go over, nothing unlocks) who has
// won before, so a game over runs straight through to its buttons.
class SocialTest : public LevelFixture {
 protected:
  void Start(std::unique_ptr<engine::SocialService> service) {
    // A null service leaves the platform's own on-device one in place. The service is set before
    // StartLevel, so the game finds it from its first frame.
    if (service) platform.SetSocialService(std::move(service));
    SaveRecord([](GlobalData& g) {
      game::TutorialData& t = g.tutorialData;
      t.stageMainHoldCompleted = t.stageMainShootCompleted = t.stageMainShieldCompleted = true;
      t.stageMainBarsCompleted = t.stageMainChargeCompleted = t.stageDodgeCompleted = true;
      t.stageMirrorCompleted = t.stageCircleCompleted = t.firstLevelCompleted = true;
      g.exp = 100000;
      g.gameFinished = true;
    });
    StartLevel("en");
  }
  FakeService* StartWithFake() {
    auto fake = std::make_unique<FakeService>();
    // Taken before the move, since the platform owns the service afterwards; the tests keep this
    // pointer to steer the fake and read its records.
    FakeService* raw = fake.get();
    Start(std::move(fake));
    return raw;
  }
  // Past the start-up routine's last wait, where the game asks the service to sign in.
  void FinishStartUp() { Step(75); }

  // Ends a run as the stage would and plays the game-over sequence to its buttons.
  void GameOver(StyleType style, bool victory, int level, float coins) {
    // The match is filled in before the panel is shown, because the reports are made from these
    // values.
    match().match_style = style;
    match().match_level = level;
    match().match_coinsCollected = coins;
    ui->ShowGameOverPanel(victory);
    game::GameOverPanel* panel = ui->gameOverPanel;
    // Gives up after 900 frames, 30 seconds at 30 frames a second, so a stuck sequence fails
    // instead of hanging the run.
    for (int frame = 0; frame < 30 * 30 && !Up(panel->quitButton); ++frame) {
      // The sequence waits on a medal panel until it is closed, as a player would do, so it is
      // closed as soon as it is up.
      if (Up(panel->medalPanel)) panel->CloseMedalPanel();
      Step(1);
    }
    // A failed assertion here leaves only this helper; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(Up(panel->quitButton)) << "the game-over sequence did not end";
  }
};

struct ReportCase {
  const char* name;
  StyleType style;
  bool victory;
  int level;  // match_level, from 0
  float coins;
  // The strings FakeService should have written down, in order: achievements first, then the
  // score.
  std::vector<std::string> reports;
};

// Lets the test framework print a case by its name in failure messages instead of dumping its
// bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class GameOverReports : public SocialTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(GameOverReports, ReportTheStylesAchievementsAndTheRunsScoreOnce) {
  const ReportCase& c = GetParam();
  FakeService* service = StartWithFake();
  // Set before the start-up routine gets to its sign-in, which is why the count of requests stays
  // at 0 below.
  service->signedIn = true;
  FinishStartUp();
  GameOver(c.style, c.victory, c.level, c.coins);
  EXPECT_EQ(service->reports, c.reports);
  EXPECT_EQ(service->signInsAsked, 0);
  // The buttons wait; nothing more is reported meanwhile.
  Step(60);
  EXPECT_EQ(service->reports.size(), c.reports.size());
}

// Scores drop the fraction, so 120.7 coins are reported as 120, and levels are reported one above
// the index, so index 4 is level 5. A defeat in the infinite style still earns achievements for
// the level reached: index 4 earns both the 3 and the 5, index 2 only the 3, and index 1 neither.
// Other styles earn theirs by a victory alone.
INSTANTIATE_TEST_SUITE_P(
    Runs, GameOverReports,
    ::testing::Values(
        ReportCase{"LaserVictory",
                   StyleType::LASER,
                   true,
                   4,
                   120.7f,
                   {"velmaric.achievement.laser 100", "velmaric.leaderboard.laser 120 level 5"}},
        ReportCase{"StandardVictory",
                   StyleType::STANDARD,
                   true,
                   4,
                   50.0f,
                   {"velmaric.achievement.normal 100", "velmaric.leaderboard.normal 50 level 5"}},
        ReportCase{"PatientDefeatHasNoAchievement",
                   StyleType::PATIENT,
                   false,
                   3,
                   9.0f,
                   {"velmaric.leaderboard.patient 9 level 4"}},
        ReportCase{"InfiniteDefeatAtLevelIndex4",
                   StyleType::INFINITE,
                   false,
                   4,
                   300.0f,
                   {"velmaric.achievement.infinite3 100", "velmaric.achievement.infinite5 100",
                    "velmaric.leaderboard.infinite 300 level 5"}},
        ReportCase{
            "InfiniteDefeatAtLevelIndex2",
            StyleType::INFINITE,
            false,
            2,
            30.0f,
            {"velmaric.achievement.infinite3 100", "velmaric.leaderboard.infinite 30 level 3"}},
        ReportCase{"InfiniteDefeatAtLevelIndex1",
                   StyleType::INFINITE,
                   false,
                   1,
                   3.0f,
                   {"velmaric.leaderboard.infinite 3 level 2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SocialTest, WithoutAServiceNothingIsShownOrReported) {
  // A service that is there but offers nothing, unlike passing null to Start, which would keep the
  // on-device one.
  Start(std::make_unique<engine::NullSocialService>());
  FinishStartUp();
  SocialManager* social = SocialManager::Instance();
  EXPECT_FALSE(social->activated);
  EXPECT_TRUE(social->achievementsList.empty());
  // The menu offers no screen it cannot open.
  ui->ShowMainMenuPanel();
  Step(15);
  EXPECT_FALSE(ui->mainMenuPanel->achievementsButton->activeSelf());
  EXPECT_FALSE(ui->mainMenuPanel->leaderboardsButton->activeSelf());
  // Called directly because the buttons are hidden; even so, neither call may leave the menu or
  // open a panel.
  ui->mainMenuPanel->ShowAchievement();
  ui->mainMenuPanel->ShowLeaderboard();
  Step(15);
  EXPECT_TRUE(Up(ui->mainMenuPanel->gameObject()));
  EXPECT_FALSE(ui->achievementsPanel->gameObject()->activeSelf());
  EXPECT_FALSE(ui->leaderboardsPanel->gameObject()->activeSelf());
  // The game-over sequence must reach its buttons without a service too, which GameOver itself
  // asserts.
  GameOver(StyleType::LASER, true, 4, 80.0f);
  EXPECT_FALSE(social->activated);
}

TEST_F(SocialTest, AfterARefusalAtStartUpNothingIsAskedOrReportedUntilAScreenIsOpened) {
  FakeService* service = StartWithFake();
  // In time although the level has started, because the game asks only during FinishStartUp.
  service->acceptsSignIn = false;
  FinishStartUp();
  SocialManager* social = SocialManager::Instance();
  EXPECT_EQ(service->signInsAsked, 1);
  // The refusal is remembered in this flag; the game over below then neither reports nor asks
  // again.
  EXPECT_TRUE(social->avoidSocials);

  GameOver(StyleType::LASER, true, 4, 80.0f);
  EXPECT_TRUE(service->reports.empty());
  EXPECT_EQ(service->signInsAsked, 1);

  // Opening a screen asks again; this time the player signs in and the screen opens.
  service->acceptsSignIn = true;
  ui->ShowMainMenuPanel();
  Step(15);
  ui->mainMenuPanel->ShowLeaderboard();
  // The request goes out within the call itself, but the screen has to wait for the answer.
  EXPECT_EQ(service->signInsAsked, 2);
  EXPECT_TRUE(service->shown.empty());  // the answer comes on a later frame
  // One frame is enough to run the posted answer, which clears the flag and opens the screen that
  // was asked for.
  Step(1);
  EXPECT_FALSE(social->avoidSocials);
  EXPECT_EQ(service->shown, std::vector<Screen>{Screen::Leaderboards});
  // Already signed in, so the second screen opens within the call, with no frame stepped and no
  // new request.
  ui->mainMenuPanel->ShowAchievement();
  EXPECT_EQ(service->shown, (std::vector<Screen>{Screen::Leaderboards, Screen::Achievements}));
  EXPECT_EQ(service->signInsAsked, 2);

  // Signed in now, the next game over reports again.
  GameOver(StyleType::LASER, true, 4, 80.0f);
  // Only this run's two reports are there: those of the run that ended while refused were dropped,
  // not kept for later.
  EXPECT_EQ(service->reports, (std::vector<std::string>{"velmaric.achievement.laser 100",
                                                        "velmaric.leaderboard.laser 80 level 5"}));
}

TEST_F(SocialTest, ARunLeftThroughThePauseMenuReportsNothing) {
  FakeService* service = StartWithFake();
  service->signedIn = true;
  FinishStartUp();
  for (bool restart : {true, false}) {
    // Filled in anew for each way out. As a game over, this run would send two achievements and a
    // score, so an empty list shows that leaving sends none of them.
    match().match_style = StyleType::INFINITE;
    match().match_level = 4;
    match().match_coinsCollected = 500.0f;
    ui->ShowPausePanel();
    Step(15);
    if (restart)
      ui->pausePanel->RestartGame();
    else
      ui->pausePanel->QuitGame();
    Step(30);
  }
  EXPECT_TRUE(service->reports.empty());
}

TEST_F(SocialTest, TheRunLogHasOneLineAnEventWithTheCoinsRoundedHalfToEven) {
  Start(nullptr);
  FinishStartUp();
  std::vector<nlohmann::json> lines;
  // The callback holds a reference to the local list, so it has to be taken off again before the
  // test returns.
  game::AnalyticsManager::SetRunLog(
      [&](const std::string& line) { lines.push_back(nlohmann::json::parse(line)); });
  // Exact halves go to the even neighbour: 2.5 to 2, 3.5 to 4 and 0.5 to 0. 12.6 goes to 13,
  // unlike a leaderboard score, which would drop the fraction.
  const std::pair<float, int> coins[] = {{2.5f, 2}, {3.5f, 4}, {12.6f, 13}, {0.5f, 0}, {7.0f, 7}};
  for (const auto& [collected, reported] : coins) {
    match().match_style = StyleType::PATIENT;
    match().match_level = 2;
    match().match_subLevel = 1;
    match().match_coinsCollected = collected;
    ui->ShowPausePanel();
    Step(15);
    // Set after the pause panel's frames and right before quitting, so no frame can add to it.
    // 61.25 has an exact binary form, so the whole-line comparison below can be exact.
    match().match_gameTime = 61.25f;
    ui->pausePanel->QuitGame();
    Step(15);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["coins"], reported) << collected;
  }
  // The first quit's line whole; a game over logs its end too.
  EXPECT_EQ(lines.front(), nlohmann::json::parse(R"({"event": "quit", "style": "PATIENT",
      "level": 2, "sublevel": 1, "coins": 2, "gameTime": 61.25, "seed": 7})"));
  GameOver(StyleType::LASER, false, 1, 4.5f);
  EXPECT_EQ(lines.back()["event"], "lost");
  // 4.5 is a half again and goes down to the even 4.
  EXPECT_EQ(lines.back()["coins"], 4);
  // Five quits and one defeat: opening the pause panel adds no line of its own.
  EXPECT_EQ(lines.size(), 6u);
  game::AnalyticsManager::SetRunLog(nullptr);
}

TEST_F(SocialTest, TheOnDeviceServiceOpensTheGamesOwnPanelsWithWhatWasReached) {
  Start(nullptr);  // the headless platform's on-device service
  // Fixed before the first game over, since the achievement is stored with the day it was reached.
  platform.SetCalendarDate("2026-12-25");
  FinishStartUp();
  // The scores arrive as 120, 30, 60, so neither the order of arrival nor its reverse gives the
  // sorted board, and the last run ends up in the middle.
  GameOver(StyleType::LASER, true, 4, 120.0f);
  GameOver(StyleType::LASER, false, 1, 30.0f);
  GameOver(StyleType::LASER, false, 2, 60.0f);

  ui->ShowMainMenuPanel();
  Step(15);
  game::MainMenuPanel* menu = ui->mainMenuPanel;
  ASSERT_TRUE(menu->achievementsButton->activeSelf());
  ASSERT_TRUE(menu->leaderboardsButton->activeSelf());
  menu->ShowAchievement();
  Step(15);
  game::AchievementsPanel* achievements = ui->achievementsPanel;
  ASSERT_TRUE(Up(achievements->gameObject()));
  EXPECT_FALSE(Up(menu->gameObject()));
  ASSERT_EQ(achievements->rows.size(), 6u);
  // The laser victory is the only achievement earned; the two defeats that follow must not unlock
  // others or undo it.
  for (const game::AchievementsPanel::Row& row : achievements->rows)
    EXPECT_EQ(row.stateText->text,
              row.achievement == SocialManager::AchievementsName::laser_completed
                  ? "Reached on 2026-12-25"
                  : "Not reached yet");

  ui->Back();
  Step(15);
  ASSERT_TRUE(Up(menu->gameObject()));
  match().match_style = StyleType::LASER;  // the last run's board comes first
  menu->ShowLeaderboard();
  Step(15);
  game::LeaderboardsPanel* boards = ui->leaderboardsPanel;
  ASSERT_TRUE(Up(boards->gameObject()));
  EXPECT_EQ(boards->titleText->text, "Laser");
  std::vector<std::string> shown;
  // Rows without a score are switched off, so only the active ones are collected.
  for (const game::LeaderboardsPanel::Row& row : boards->rows)
    if (row.row->activeSelf())
      shown.push_back(row.rankText->text + " " + row.scoreText->text + " " + row.levelText->text);
  // Sorted by score, each with its own level: indexes 4, 2 and 1 read as 5, 3 and 2. The last run,
  // with 60, is second, so its mark belongs on row index 1.
  EXPECT_EQ(shown, (std::vector<std::string>{"1 120 Level 5", "2 60 Level 3", "3 30 Level 2"}));
  // The last run's row is marked.
  EXPECT_EQ(boards->rows[1].back->color, boards->markColor);
  EXPECT_EQ(boards->rows[0].back->color, boards->rowColor);
  EXPECT_EQ(boards->lastText->text, "Your last score: 60");
  EXPECT_FALSE(boards->emptyText->activeSelf());
  // Standard is the first board, so there is no way further back and its button disappears. No
  // standard run was played, so the board shows its empty text and no last score.
  boards->Previous();
  EXPECT_EQ(boards->titleText->text, "Standard");
  EXPECT_TRUE(boards->emptyText->activeSelf());
  EXPECT_EQ(boards->lastText->text, "");
  EXPECT_FALSE(boards->previousButton->activeSelf());
}

}  // namespace
}  // namespace gametest
