/*
 * Runs the menu panels inside a started level and checks which panel is shown, whether the level
 * is paused, what is saved and whether the program quits. A test starts a player first, through
 * StartVeteran or StartLevel, because the panels, the match and the global record are used only
 * after that. Input comes as taps on button centres, as keys or as direct calls to panel methods,
 * and frames are stepped in between so that transitions, fades and the resume delay can run. Frame
 * counts stand for time at about 30 frames a second, so changing a Step can move a check to the
 * other side of a delay.
 */
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "base/audio/SoundManager.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/Application.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/LanguagePanel.h"
#include "game/ui/MainMenuPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/ShipPanel.h"
#include "game/ui/StylePanel.h"

namespace gametest {
namespace {

using Extensions = base::BaseExtensionsUtilities;

class MenusTest : public LevelFixture {
 protected:
  // A returning player: the main menu comes up at start.
  void StartVeteran() {
    // The record has to be saved before StartLevel, which brings up the menu that suits it. With
    // the bars stage not completed, a first language pick leads into a tutorial run instead of the
    // main menu.
    SaveRecord([](game::GlobalData& g) {
      g.tutorialData.stageMainBarsCompleted = true;
      g.tutorialData.stageMainHoldCompleted = true;
      g.tutorialData.stageMainShootCompleted = true;
      g.tutorialData.stageMainShieldCompleted = true;
    });
    StartLevel("en");
  }

  game::GlobalData& global() { return *logic->globalData; }
  // Infers the click from the sound refusing to play again so soon. The answer holds only for a
  // short while after the click, and a recent click from an earlier action would count too.
  bool ClickPlayed() { return !hub->configAudio->buttonPress.CanPlay(); }
  // The record as the store holds it now, as the next start would read it.
  static game::GlobalData Saved() {
    // Reads the store and not the live globalData, so a setting that was applied but never saved
    // makes the test fail.
    return game::GlobalData::Parse(engine::Preferences::GetString(game::GlobalData::kPreferenceKey),
                                   5)
        .value();
  }

  // A press and a release at the middle of the object, each in its own frame: a person's tap.
  void Tap(engine::GameObject* object) {
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 40) and (300,
    // 100) give (200, 70). The world position is passed on unchanged as the touch position.
    glm::vec3 corners[4];
    object->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    const glm::vec2 at{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    for (engine::TouchPhase phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
      // The flag makes each phase go out once, however often the feed is called during the step.
      // It sits behind a shared pointer because a lambda that is not mutable cannot change its own
      // captures, and copies of the feed must agree on it. Each phase gets a fresh flag, or the
      // release would never be sent.
      auto sent = std::make_shared<bool>(false);
      engine.SetInputFeed([sent, phase, at](engine::InputState& in) {
        if (*sent) return;
        in.TouchEvent(0, phase, at);
        *sent = true;
      });
      Step(1);
    }
    // Without this the last feed would stay installed after the tap.
    engine.SetInputFeed(nullptr);
  }

  // A run under way with its pause menu up, as the HUD's pause button leaves it.
  void PauseARun() {
    logic->Init(true, false);
    Step(90);  // the stage's waves begin
    ui->hudPanel->PauseGame();
    // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
    ASSERT_TRUE(game::LevelLogic::IsPaused());
    ASSERT_TRUE(ui->pausePanel->IsShown());
    // Frames keep running while the level is paused. These give the menu about half a second to
    // settle before a test taps it.
    Step(15);
  }

  // Takes the base fixture's engine, which is constructed before this member and destroyed after
  // it. The name before the :: is the namespace, the one in braces the fixture's member.
  engine::EventSystem events{engine};
};

// --- Main menu -----------------------------------------------------------------------------

TEST_F(MenusTest, EveryOpeningOfTheMainMenuSwitchesItsThreeIconsOff) {
  StartVeteran();
  game::MainMenuPanel& menu = *ui->mainMenuPanel;
  ASSERT_TRUE(menu.IsShown());
  for (int opening = 0; opening < 2; ++opening) {
    // Switched on by hand so that an opening which leaves the icons alone fails. The second round
    // shows that it happens on later openings too.
    for (engine::GameObject* icon : {menu.exitIcon, menu.achievementsIcon, menu.leaderboardsIcon})
      icon->SetActive(true);
    ui->ShowMainMenuPanel();
    for (engine::GameObject* icon : {menu.exitIcon, menu.achievementsIcon, menu.leaderboardsIcon})
      EXPECT_FALSE(icon->activeSelf()) << icon->name;
    EXPECT_TRUE(menu.IsShown());
  }
}

struct NavCase {
  const char* name;
  const char* button;  // a path under the menu's own object
  bool click;
  // Must match a name in the test's panel table; with any other name every panel is expected to be
  // hidden.
  const char* expectShown;
};

// GoogleTest finds this by argument type and prints the case's name in messages instead of its raw
// bytes.
void PrintTo(const NavCase& c, std::ostream* os) { *os << c.name; }

// MenusTest already brings in the GoogleTest base class, so only the parameter interface is added,
// which supplies GetParam.
class MenusNavTest : public MenusTest, public ::testing::WithParamInterface<NavCase> {};

// Taps through the templates' buttons, so a button bound to the wrong operation or not at all
// shows here.
TEST_P(MenusNavTest, EachButtonOpensItsPanelAndOnlyThePlayAndShipButtonsClick) {
  const NavCase& c = GetParam();
  StartVeteran();
  const std::string path(c.button);
  engine::GameObject* from = nullptr;
  // The prefix picks the panel to open and is then cut off. Both prefixes are nine characters
  // long, so "Settings/BackButton" becomes "BackButton" under the settings. "SettingsButton" has
  // no slash and stays a main menu path.
  if (path.rfind("Settings/", 0) == 0) {
    ui->ShowSettingsPanel();
    from = ui->settingsPanel->gameObject()->transform().Find(path.substr(9))->gameObject();
  } else if (path.rfind("Language/", 0) == 0) {
    ui->ShowSettingsPanel();
    ui->ShowLanguagePanel();
    from = ui->languagePanel->gameObject()->transform().Find(path.substr(9))->gameObject();
  } else {
    from = ui->mainMenuPanel->gameObject()->transform().Find(path)->gameObject();
  }
  Step(15);
  Tap(from);

  EXPECT_EQ(ClickPlayed(), c.click);
  const std::vector<std::pair<std::string, const game::UIPanel*>> panels = {
      {"main menu", ui->mainMenuPanel}, {"style", ui->stylePanel},       {"ship", ui->shipPanel},
      {"settings", ui->settingsPanel},  {"language", ui->languagePanel}, {"pause", ui->pausePanel}};
  // Checks every panel in the table, so the one left behind must be closed as well. No frame is
  // stepped after the tap: IsShown has to change with the tap itself, not when the transition
  // ends.
  for (const auto& [name, panel] : panels)
    EXPECT_EQ(panel->IsShown(), name == c.expectShown) << name;
}

// The last argument turns the case names into test name suffixes, so they must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Buttons, MenusNavTest,
    ::testing::Values(NavCase{"Play", "PlayButton", true, "style"},
                      NavCase{"Ships", "ShipsButton", true, "ship"},
                      NavCase{"Settings", "SettingsButton", false, "settings"},
                      NavCase{"SettingsLanguage", "Settings/LanguageButton", false, "language"},
                      NavCase{"SettingsBack", "Settings/BackButton", false, "main menu"},
                      NavCase{"LanguageBack", "Language/BackButton", false, "settings"}),
    [](const ::testing::TestParamInfo<NavCase>& info) { return std::string(info.param.name); });

TEST_F(MenusTest, QuitFromTheMainMenuLeavesThenFadesOutAndQuits) {
  StartVeteran();
  ui->mainMenuPanel->QuitGame();
  EXPECT_TRUE(ClickPlayed());
  EXPECT_FALSE(ui->mainMenuPanel->IsShown());
  // After 10 frames the fade is up but the quit has not come; after 40 in all it must have.
  Step(10);
  EXPECT_FALSE(engine::Application::isQuitting());
  EXPECT_TRUE(ui->fadePanel->activeSelf()) << "the fade comes in before the quit";
  Step(30);
  EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(MenusTest, EscapeWalksBackAndAsksBeforeItQuitsFromTheMainMenu) {
  StartVeteran();
  game::MainMenuPanel* menu = ui->mainMenuPanel;
  ASSERT_TRUE(menu->IsShown());
  EXPECT_TRUE(menu->quitButton->activeSelf()) << "a desktop program shows its quit control";
  auto escape = [&] {
    TapKeys({engine::Key::Escape});
    // The key has to come up again, or the next call would not be a new press.
    ReleaseTappedKeys();
    Step(20);
  };

  ui->ShowStylePanel();
  Step(20);
  escape();
  EXPECT_TRUE(menu->IsShown()) << "back from the style panel";
  ui->ShowSettingsPanel();
  Step(20);
  escape();
  EXPECT_TRUE(menu->IsShown()) << "back from the settings";

  escape();
  EXPECT_TRUE(menu->IsAskingToQuit());
  escape();
  EXPECT_FALSE(menu->IsAskingToQuit()) << "a second Escape takes the question back";
  // The quit button leads to the same question as Escape, and only the yes button goes through
  // with it.
  Tap(menu->quitButton);
  Step(10);
  ASSERT_TRUE(menu->IsAskingToQuit());
  Tap(menu->quitYesButton);
  Step(40);
  EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(MenusTest, EscapePausesARunAndContinuesFromThePauseMenu) {
  StartVeteran();
  ui->ShowLevel();
  // Sets the flag directly instead of stepping the 90 frames that PauseARun waits for the waves.
  data(logic->mainStage).stageStarted = true;
  Step(5);
  TapKeys({engine::Key::Escape});
  ReleaseTappedKeys();
  EXPECT_TRUE(game::LevelLogic::IsPaused());
  EXPECT_TRUE(ui->pausePanel->IsShown());
  Step(20);
  TapKeys({engine::Key::Escape});
  ReleaseTappedKeys();
  EXPECT_FALSE(ui->pausePanel->IsShown());
  // 40 frames are about 1.3 s, past the one second delay.
  Step(40);
  EXPECT_FALSE(game::LevelLogic::IsPaused()) << "after the pause menu's one real second";
}

TEST_F(MenusTest, ControlQQuitsAtOnce) {
  StartVeteran();
  TapKeys({engine::Key::LeftControl, engine::Key::Q});
  ReleaseTappedKeys();
  // No question comes first here; the wait is as long as after a confirmed quit.
  Step(40);
  EXPECT_TRUE(engine::Application::isQuitting());
}

// --- Pause menu ----------------------------------------------------------------------------

TEST_F(MenusTest, ContinueBringsTheHudBackAtOnceButTheStageWaitsOneRealSecond) {
  StartVeteran();
  PauseARun();
  const float gameTime = match().match_gameTime;
  Tap(ui->pausePanel->continueButton);

  EXPECT_TRUE(ClickPlayed());
  EXPECT_FALSE(ui->pausePanel->IsShown());
  EXPECT_TRUE(ui->hudPanel->gameObject()->activeSelf());
  EXPECT_TRUE(game::LevelLogic::IsPaused());
  // Together with the 6 frames below this brackets the delay: 26 frames fall just short of a
  // second, 32 just past it.
  Step(26);  // about 0.9 s of real time
  EXPECT_TRUE(game::LevelLogic::IsPaused());
  EXPECT_FLOAT_EQ(match().match_gameTime, gameTime);
  Step(6);
  EXPECT_FALSE(game::LevelLogic::IsPaused());
  Step(3);
  EXPECT_GT(match().match_gameTime, gameTime);
}

TEST_F(MenusTest, RestartStartsANewRunInTheSameStyleAndLiftsThePause) {
  StartVeteran();
  PauseARun();
  // The style must survive the restart, while the coins gained next must not.
  match().match_style = game::StyleType::LASER;
  match().GainCoins(40.0f);
  // Kept only to compare addresses and never read through, since the restart may have freed that
  // run.
  const game::MatchData* abandoned = logic->matchData.get();

  Tap(ui->pausePanel->restartButton);

  EXPECT_TRUE(ClickPlayed());
  ASSERT_NE(logic->matchData.get(), abandoned);
  EXPECT_EQ(match().match_style, game::StyleType::LASER);
  EXPECT_EQ(match().GetCoins(), 0);
  EXPECT_FALSE(game::LevelLogic::IsPaused());
  EXPECT_FALSE(ui->pausePanel->IsShown());
  EXPECT_FALSE(ui->mainMenuPanel->IsShown());
  EXPECT_EQ(logic->currentStage, logic->mainStage);
}

TEST_F(MenusTest, QuitFromThePauseMenuGoesToTheMainMenuWithoutRewards) {
  StartVeteran();
  PauseARun();
  // Gives the run coins and a level that could earn something, so unchanged experience and
  // highscore show that quitting skips the rewards.
  match().GainCoins(500.0f);
  match().match_level = 2;
  const int exp = global().exp;
  const int best = global().standardHighscore;

  Tap(ui->pausePanel->quitButton);
  EXPECT_TRUE(ClickPlayed());
  Step(30);

  EXPECT_TRUE(ui->mainMenuPanel->IsShown());
  EXPECT_FALSE(ui->pausePanel->IsShown());
  EXPECT_FALSE(ui->gameOverPanel->IsShown());
  EXPECT_FALSE(game::LevelLogic::IsPaused());
  EXPECT_EQ(global().exp, exp);
  EXPECT_EQ(global().standardHighscore, best);
}

TEST_F(MenusTest, ATapOnTheLeavingPauseMenuIsIgnored) {
  StartVeteran();
  PauseARun();
  Tap(ui->pausePanel->continueButton);
  // The premise of the test: the second tap has to land while the menu is still on its way out, or
  // it would prove nothing.
  ASSERT_TRUE(Extensions::IsOnTransitionOut(ui->pausePanel->gameObject()));
  const game::MatchData* run = logic->matchData.get();
  Tap(ui->pausePanel->quitButton);
  EXPECT_EQ(logic->matchData.get(), run);
  EXPECT_FALSE(ui->mainMenuPanel->IsShown());
}

// --- Sound toggle --------------------------------------------------------------------------

TEST_F(MenusTest, TheSoundToggleRelabelsAtOnceAppliesAndSavesInPauseAndSettings) {
  StartVeteran();
  PauseARun();
  engine::Text* pauseText = ui->pausePanel->soundButtonText;
  EXPECT_EQ(pauseText->text, "Sound: On");

  Tap(ui->pausePanel->soundButton);
  EXPECT_EQ(pauseText->text, "Sound: Off");
  EXPECT_FALSE(base::SoundManager::Instance()->IsMasterEnabled());
  EXPECT_FALSE(Saved().soundOn);
  EXPECT_TRUE(game::LevelLogic::IsPaused()) << "toggling does not resume";

  // The next run's pause menu starts from the saved setting.
  ui->pausePanel->RestartGame();
  Step(90);
  ui->hudPanel->PauseGame();
  EXPECT_EQ(pauseText->text, "Sound: Off");

  // The settings show and flip the same setting, in the current language.
  ui->pausePanel->QuitGame();
  global().ChangeLanguage(game::TextLanguage::RU);
  ui->ShowSettingsPanel();
  engine::Text* settingsText = ui->settingsPanel->soundButtonText;
  EXPECT_EQ(settingsText->text, "Звук: выкл.");
  // Besides settling the panel, this lets any earlier click run out, which ClickPlayed below would
  // otherwise report.
  Step(15);
  Tap(ui->settingsPanel->soundButton);
  EXPECT_EQ(settingsText->text, "Звук: вкл.");
  EXPECT_TRUE(base::SoundManager::Instance()->IsMasterEnabled());
  EXPECT_TRUE(Saved().soundOn);
  EXPECT_FALSE(ClickPlayed()) << "the toggle itself is silent";
}

// --- Language picker -----------------------------------------------------------------------

TEST_F(MenusTest, FromTheSettingsThePickerHasABackButtonAndReturnsToThem) {
  StartVeteran();
  ui->ShowSettingsPanel();
  ui->settingsPanel->ShowLanguagePanel();
  Step(15);
  EXPECT_TRUE(ui->languagePanel->backButton->activeSelf());

  // Buttons count from zero in the order EN, ES, PT, RU, JA, CH, so 2 is Portuguese.
  Tap(ui->languagePanel->languageButtons.at(2));

  EXPECT_EQ(global().currentLanguage, game::TextLanguage::PT);
  EXPECT_EQ(Saved().currentLanguage, game::TextLanguage::PT);
  EXPECT_TRUE(ui->settingsPanel->IsShown());
  EXPECT_FALSE(ui->languagePanel->IsShown());
  EXPECT_EQ(ui->settingsPanel->soundButtonText->text, "Som: ligado");
  Step(15);
  // A label of the settings follows the new language too.
  engine::Text* language = ui->settingsPanel->languageButton->transform()
                               .Find("Label")
                               ->gameObject()
                               ->GetComponent<engine::Text>();
  EXPECT_EQ(language->text, "Idioma");
}

TEST_F(MenusTest, TheButtonsPickTheirLanguagesAndOtherNumbersKeepTheLanguage) {
  StartVeteran();
  const game::TextLanguage expected[] = {game::TextLanguage::EN, game::TextLanguage::ES,
                                         game::TextLanguage::PT, game::TextLanguage::RU,
                                         game::TextLanguage::JA, game::TextLanguage::CH};
  ASSERT_EQ(ui->languagePanel->languageButtons.size(), 6u);
  // Counts down because the level starts in English: going up, the first pick would change nothing
  // and prove nothing. It also ends on English, which the next loop relies on.
  for (int n = 5; n >= 0; --n) {
    ui->ShowLanguagePanel();
    Step(15);
    Tap(ui->languagePanel->languageButtons[static_cast<size_t>(n)]);
    EXPECT_EQ(global().currentLanguage, expected[n]) << n;
  }
  // One below the first button, one past the last (5) and one far outside. No button sends these,
  // so SetLanguage is called directly; it still has to return to the settings.
  for (int n : {-1, 6, 100}) {
    ui->ShowLanguagePanel();
    ui->languagePanel->SetLanguage(n);
    EXPECT_EQ(global().currentLanguage, game::TextLanguage::EN) << n;
    EXPECT_TRUE(ui->settingsPanel->IsShown()) << n;
  }
}

// Whether the bars stage is completed decides where the first language pick leads: into a tutorial
// run or to the main menu.
struct FirstPickCase {
  const char* name;
  bool barsCompleted;
  bool expectTutorialRun;
};

void PrintTo(const FirstPickCase& c, std::ostream* os) { *os << c.name; }

class MenusFirstPickTest : public MenusTest, public ::testing::WithParamInterface<FirstPickCase> {};

TEST_P(MenusFirstPickTest, AtFirstStartOnlyALanguageLeavesThePicker) {
  const FirstPickCase& c = GetParam();
  StartLevel("fi");  // no translation: the picker comes first
  ASSERT_TRUE(logic->pickInitialLanguage);
  ASSERT_TRUE(ui->languagePanel->IsShown());
  EXPECT_FALSE(ui->languagePanel->backButton->activeSelf());
  // Set on the live record after the start, so the choice between tutorial and main menu must be
  // made when the language is picked.
  global().tutorialData.stageMainBarsCompleted = c.barsCompleted;
  Step(15);

  Tap(ui->languagePanel->languageButtons.at(4));

  EXPECT_EQ(global().currentLanguage, game::TextLanguage::JA);
  EXPECT_FALSE(logic->pickInitialLanguage);
  EXPECT_FALSE(ui->languagePanel->IsShown());
  EXPECT_FALSE(ui->settingsPanel->IsShown());
  EXPECT_EQ(ui->mainMenuPanel->IsShown(), !c.expectTutorialRun);
  EXPECT_EQ(match().isTutorial, c.expectTutorialRun);

  // Opened again later from the settings, it has its way back.
  ui->ShowLanguagePanel();
  EXPECT_TRUE(ui->languagePanel->backButton->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Players, MenusFirstPickTest,
    ::testing::Values(FirstPickCase{"NewPlayerGoesIntoTheTutorialRun", false, true},
                      FirstPickCase{"PastTheBarsGoesToTheMainMenu", true, false}),
    [](const ::testing::TestParamInfo<FirstPickCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace gametest
