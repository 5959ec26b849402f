/*
 * Loads the play level and checks what its HUD shows, what its two buttons pass to the stage, and
 * how it pauses, fades and captions. A test first loads or starts the level, because the panels,
 * the stage data and the run record it reads come from there. It then writes that data directly,
 * calls a panel method or sends touches, and reads the widgets or the stage's flags back. Tables
 * of cases drive the parameterised suites, while the plain tests follow sequences where the order
 * of calls or frames matters. The pause state and the text configuration are reached through
 * shared objects, so a test that replaces the caption label restores it.
 */
#include <memory>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "base/effects/BaseCounterLabelUI.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/TutorialData.h"
#include "game/ui/DamageAlert.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/ShipHealthSeparators.h"

namespace gametest {
namespace {

using Extensions = base::BaseExtensionsUtilities;

// Up, or on its way up.
bool Showing(const engine::GameObject* object) {
  // An object still active but playing its way out counts as gone, so a test can check right after
  // the call that hides it, without stepping frames until the transition ends.
  return object->activeSelf() && !Extensions::IsOnTransitionOut(object);
}

// Adds HUD shortcuts and touch input to the level fixture. The accessors dereference on each call
// and check nothing, so the level must be loaded first. tutorial() also needs the run record,
// which is still null one frame after loading.
class HudTest : public LevelFixture {
 protected:
  game::HUDPanel& hud() { return *ui->hudPanel; }
  game::TutorialData& tutorial() { return *match().tutorialData; }

  // Writes all three flags each time, so a step passed as false is closed again whatever the run
  // had reached. Nothing checks their order, which lets a case set a combination that play might
  // not produce.
  void OpenSteps(bool hold, bool shoot, bool shield) {
    tutorial().stageMainHoldCompleted = hold;
    tutorial().stageMainShootCompleted = shoot;
    tutorial().stageMainShieldCompleted = shield;
  }

  // The middle of an on-screen object, in screen pixels (the overlay canvas's world space).
  static glm::vec2 CentreOf(engine::GameObject* object) {
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 40) and (180,
    // 120) give (140, 80). The object must have a RectTransform, since the pointer is used
    // unchecked.
    glm::vec3 corners[4];
    object->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }

  // One touch event at the start of the next frame, which then runs.
  void Touch(int finger, engine::TouchPhase phase, glm::vec2 at) {
    // The flag is shared through a pointer because the lambda is stored as a copy and cannot
    // change its own captures. Should the feed be asked more than once during the step, the event
    // still goes in only once.
    auto sent = std::make_shared<bool>(false);
    engine.SetInputFeed([sent, finger, phase, at](engine::InputState& in) {
      if (*sent) return;
      in.TouchEvent(finger, phase, at);
      *sent = true;
    });
    Step(1);
    // Taking the feed away sends no release. A finger that began stays down through later steps
    // until a test sends Ended with the same finger number.
    engine.SetInputFeed(nullptr);
  }

  // Built on the fixture's engine, which the base class has ready before this member is
  // constructed and keeps until after it is destroyed. Touches become button presses through it.
  engine::EventSystem events{engine};
};

// --- Which elements show -------------------------------------------------------------------

enum class Where { NoStage, MainNotStarted, Main, Dodge };

// One row of the visibility table. The run's tutorial steps and the stage are inputs, and
// startShown is the state all five elements are put in before the call under test.
struct GatingCase {
  // Doubles as the test's name suffix through the generator at the end of the suite, so it must be
  // unique there and hold only characters GoogleTest accepts in names: letters, digits and
  // underscores.
  const char* name;
  Where where;
  bool hold, shoot, shield;
  bool startShown;
  // health frame, ammo frame, shield frame, pause button, coin counter frame
  bool expect[5];
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Failures then print the case's name instead of the struct's raw bytes.
void PrintTo(const GatingCase& c, std::ostream* os) { *os << c.name; }

class HudGatingTest : public HudTest, public ::testing::WithParamInterface<GatingCase> {};

TEST_P(HudGatingTest, ElementsFollowTheStageAndTheRunsTutorialSteps) {
  const GatingCase& c = GetParam();
  StartLevel("en");
  game::HUDPanel& h = hud();
  // This order must match both the names array below and the expect array of every row, since all
  // three are read with the same index.
  engine::GameObject* elements[5] = {h.shipHealthPanel, h.shipAmmoPanel, h.shipShieldPanel,
                                     h.pauseButton, h.coinCounterPanel};
  // Set directly, without a transition, so each element starts from a known state. Starting shown
  // proves that something is sent away or left alone; starting hidden proves that something is
  // brought in.
  for (engine::GameObject* e : elements) e->SetActive(c.startShown);
  OpenSteps(c.hold, c.shoot, c.shield);
  switch (c.where) {
    case Where::NoStage:
      logic->currentStage = nullptr;
      break;
    case Where::MainNotStarted:
      logic->currentStage = logic->mainStage;
      // Main is the current stage here, yet it has not begun. This separates the check on
      // stageStarted from the check for a null stage above.
      data(logic->mainStage).stageStarted = false;
      break;
    case Where::Main:
      logic->currentStage = logic->mainStage;
      data(logic->mainStage).stageStarted = true;
      break;
    case Where::Dodge:
      logic->currentStage = logic->dodgeStage;
      data(logic->dodgeStage).stageStarted = true;
      break;
  }

  // Despite its name this call also brings elements in: the row HoldBringsTheAmmoBar starts with
  // everything hidden and ends with the ammo bar and the pause button showing.
  h.HideElements();

  const char* names[5] = {"health", "ammo", "shield", "pause", "coins"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Showing(elements[i]), c.expect[i]) << names[i];
}

// On the main stage the steps decide only what comes in. With no step done, a hidden start ends
// with pause alone, but a shown start keeps all five. The dodge stage does send the three bars
// away, keeps coins that were already up, and does not bring coins in before the shield step.
INSTANTIATE_TEST_SUITE_P(
    Steps, HudGatingTest,
    ::testing::Values(
        GatingCase{
            "NoStageSendsEverythingAway", Where::NoStage, true, true, true, true, {0, 0, 0, 0, 0}},
        GatingCase{"AStageNotYetStartedSendsEverythingAway",
                   Where::MainNotStarted,
                   true,
                   true,
                   true,
                   true,
                   {0, 0, 0, 0, 0}},
        GatingCase{"FreshTutorialShowsOnlyPause",
                   Where::Main,
                   false,
                   false,
                   false,
                   false,
                   {0, 0, 0, 1, 0}},
        GatingCase{"HoldBringsTheAmmoBar", Where::Main, true, false, false, false, {0, 1, 0, 1, 0}},
        GatingCase{
            "ShootBringsTheShieldBar", Where::Main, true, true, false, false, {0, 1, 1, 1, 0}},
        GatingCase{
            "ShieldBringsHealthAndCoins", Where::Main, true, true, true, false, {1, 1, 1, 1, 1}},
        GatingCase{"OnTheMainStageNothingShownIsSentAway",
                   Where::Main,
                   false,
                   false,
                   false,
                   true,
                   {1, 1, 1, 1, 1}},
        GatingCase{"ASideStageHidesTheBarsButKeepsCoins",
                   Where::Dodge,
                   true,
                   true,
                   true,
                   true,
                   {0, 0, 0, 1, 1}},
        GatingCase{"ASideStageShowsNoCoinsBeforeTheShieldStep",
                   Where::Dodge,
                   true,
                   true,
                   false,
                   false,
                   {0, 0, 0, 1, 0}}),
    [](const ::testing::TestParamInfo<GatingCase>& info) { return std::string(info.param.name); });

// --- The two buttons -----------------------------------------------------------------------

enum class Op { PressLeft, PressRight, ReleaseLeft, ReleaseRight };

struct RoutingCase {
  const char* name;
  Op op;
  bool hold, shoot;
  bool paused;
  // Whether the call is expected to change the stage's pressed flag.
  bool reaches;
};

void PrintTo(const RoutingCase& c, std::ostream* os) { *os << c.name; }

class HudRoutingTest : public HudTest, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(HudRoutingTest, ButtonsReachTheStageOnlyWhenTheirStepAndTheGameAllow) {
  const RoutingCase& c = GetParam();
  StartLevel("en");
  game::StageData& d = data(logic->mainStage);
  // Both conditions are needed for the flag to mean anything. With another stage current, or this
  // one not started, a press could be dropped for a reason the case is not about.
  ASSERT_EQ(logic->currentStage, logic->mainStage);
  ASSERT_TRUE(d.stageStarted);
  OpenSteps(c.hold, c.shoot, false);
  const bool left = c.op == Op::PressLeft || c.op == Op::ReleaseLeft;
  const bool press = c.op == Op::PressLeft || c.op == Op::PressRight;
  // A reference, not a copy: the same stage flag is prepared here and read again after the button
  // call.
  bool& flag = left ? d.leftPressed : d.rightPressed;
  // A release shows by clearing the stage's flag, so it starts held; a press starts released.
  flag = !press;
  if (c.paused) base::StateManager::Instance()->Pause(true);

  switch (c.op) {
    case Op::PressLeft:
      hud().PressLeft();
      break;
    case Op::PressRight:
      hud().PressRight();
      break;
    case Op::ReleaseLeft:
      hud().ReleaseLeft();
      break;
    case Op::ReleaseRight:
      hud().ReleaseRight();
      break;
  }

  // The flag began as the opposite of press, so it equals press only if the call wrote it. For
  // ReleaseLeft it starts true; a release that arrives makes it false, which matches press, while
  // one refused during a pause leaves it true.
  const bool reached = flag == press;
  EXPECT_EQ(reached, c.reaches);
}

// The left button waits for the shoot step and the right one for the hold step. Releases pass with
// no step done, so a held button can still be let go, but a pause stops presses and releases
// alike.
INSTANTIATE_TEST_SUITE_P(
    Tutorial, HudRoutingTest,
    ::testing::Values(
        RoutingCase{"LeftBeforeAnyStep", Op::PressLeft, false, false, false, false},
        RoutingCase{"LeftAfterHoldOnly", Op::PressLeft, true, false, false, false},
        RoutingCase{"LeftAfterShoot", Op::PressLeft, true, true, false, true},
        RoutingCase{"RightBeforeHold", Op::PressRight, false, false, false, false},
        RoutingCase{"RightAfterHold", Op::PressRight, true, false, false, true},
        RoutingCase{"ReleaseLeftWithNoStepDone", Op::ReleaseLeft, false, false, false, true},
        RoutingCase{"ReleaseRightWithNoStepDone", Op::ReleaseRight, false, false, false, true},
        RoutingCase{"PressWhilePaused", Op::PressRight, true, true, true, false},
        RoutingCase{"ReleaseWhilePaused", Op::ReleaseLeft, true, true, true, false}),
    [](const ::testing::TestParamInfo<RoutingCase>& info) { return std::string(info.param.name); });

// Both presses land while their steps are closed and must be lost for good. Real touches are used
// instead of PressLeft and PressRight, because the question is what a finger that stays down does
// later.
TEST_F(HudTest, ADroppedPressIsNotKeptForWhenItsStepOpens) {
  StartLevel("en");
  game::StageData& d = data(logic->mainStage);
  OpenSteps(false, false, false);
  const glm::vec2 left = CentreOf(hud().leftButton);
  const glm::vec2 right = CentreOf(hud().rightButton);

  Touch(0, engine::TouchPhase::Began, left);
  Touch(1, engine::TouchPhase::Began, right);
  EXPECT_FALSE(d.leftPressed);
  EXPECT_FALSE(d.rightPressed);

  // The steps open while both fingers are still down: nothing that was dropped arrives.
  OpenSteps(true, true, false);
  // Several frames, so that a button asking each frame whether a finger is down would be caught
  // delivering the old press late.
  Step(3);
  EXPECT_FALSE(d.leftPressed);
  EXPECT_FALSE(d.rightPressed);
  EXPECT_FALSE(d.leftUsed);
  EXPECT_FALSE(d.rightUsed);

  Touch(0, engine::TouchPhase::Ended, left);
  Touch(1, engine::TouchPhase::Ended, right);
  // A fresh finger on the same spot gets through, which shows the earlier silence came from the
  // dropped presses and not from a button that no longer works.
  Touch(2, engine::TouchPhase::Began, right);
  EXPECT_TRUE(d.rightPressed);
}

TEST_F(HudTest, BothButtonsHoldAtOnceAndTheStageHearsTheFirstFingerDownAndTheLastUp) {
  StartLevel("en");
  game::StageData& d = data(logic->mainStage);
  OpenSteps(true, true, false);
  const glm::vec2 left = CentreOf(hud().leftButton);
  const glm::vec2 right = CentreOf(hud().rightButton);

  Touch(0, engine::TouchPhase::Began, left);
  Touch(1, engine::TouchPhase::Began, right);
  EXPECT_TRUE(d.leftPressed);
  EXPECT_TRUE(d.rightPressed);
  // The stage's own state is checked beside the flags, so the presses are known to have had their
  // effect and not merely been recorded.
  EXPECT_TRUE(logic->mainStage->protecting);
  EXPECT_TRUE(logic->mainStage->charging);

  // A second finger on the fire button pays for no second shot, and lifting the first one
  // does not fire while the second still holds.
  const float ammo = match().ship_ammo;
  const float perShot = hub->configLevel->mainParams.ammoPerShot;
  // The price gives the margin used below. At zero, a second payment could not be told from none.
  ASSERT_GT(perShot, 0.0f);
  // With a price of 10 and 60 ammo left after the first press, the limit is 55. A second payment
  // would leave at most 50 and fail, while a small drain to 59 passes.
  Touch(2, engine::TouchPhase::Began, right);
  // One frame of the charge's own drain is far less than the price of a shot.
  EXPECT_GT(match().ship_ammo, ammo - perShot * 0.5f);
  // The finger that started the charge leaves first. If the button followed only that finger, or
  // took any release as the end, the flag would clear here.
  Touch(1, engine::TouchPhase::Ended, right);
  EXPECT_TRUE(d.rightPressed);
  EXPECT_TRUE(logic->mainStage->charging);

  Touch(2, engine::TouchPhase::Ended, right);
  EXPECT_FALSE(d.rightPressed);
  // Letting the fire button go must leave the shield finger alone, as each button keeps its own
  // count of what holds it.
  EXPECT_TRUE(d.leftPressed);
  Touch(0, engine::TouchPhase::Ended, left);
  EXPECT_FALSE(d.leftPressed);
}

// --- Pause ---------------------------------------------------------------------------------

TEST_F(HudTest, ThePauseButtonPausesShowsThePausePanelAndClicks) {
  StartLevel("en");
  // Until the stage's wave routine has brought the button in.
  Step(90);
  ASSERT_TRUE(Showing(hud().pauseButton));
  const glm::vec2 at = CentreOf(hud().pauseButton);
  // Began and Ended at the same point, one frame each, make up a click on the button.
  Touch(0, engine::TouchPhase::Began, at);
  Touch(0, engine::TouchPhase::Ended, at);

  EXPECT_TRUE(game::LevelLogic::IsPaused());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(ui->pausePanel->IsShown());
  // The click is over within its frame; its element remembers that it just played.
  EXPECT_FALSE(hub->configAudio->buttonPress.CanPlay());
}

TEST_F(HudTest, TheTwoButtonsLeaveWithTheRunAndComeBackWithTheNext) {
  StartLevel("en");  // a new player: the tutorial run is on
  Step(30);
  // activeInHierarchy also takes parents into account, so the check holds whether the button
  // itself or a panel above it is switched off.
  ASSERT_TRUE(hud().leftButton->activeInHierarchy());
  ui->ShowMainMenuPanel();
  Step(30);
  EXPECT_FALSE(hud().leftButton->activeInHierarchy());
  EXPECT_FALSE(hud().rightButton->activeInHierarchy());
  ui->ShowLevel();
  Step(1);
  EXPECT_TRUE(hud().leftButton->activeInHierarchy());
  EXPECT_TRUE(hud().rightButton->activeInHierarchy());
}

// --- The buttons' marks ----------------------------------------------------------------------

TEST_F(HudTest, TheButtonsCarryTheMarksOfTheStageSwitchedToAndGetTheirOwnBack) {
  StartLevel("en");
  game::HUDPanel& h = hud();
  // Asserted, not expected, because the lines below dereference both icons.
  ASSERT_NE(h.leftIcon, nullptr);
  ASSERT_NE(h.rightIcon, nullptr);
  // The marks are the ones drawn on the buttons, not some other image of the HUD.
  EXPECT_EQ(h.leftIcon->gameObject()->transform().parent()->gameObject(), h.leftButton);
  EXPECT_EQ(h.rightIcon->gameObject()->transform().parent()->gameObject(), h.rightButton);

  struct Marks {
    game::StageType stage;
    const char* left;
    const char* right;
  };
  // Dodge and circle twice over, so a switch between two side stages is covered too; main last,
  // so the shield and the shot come back after a side stage.
  const Marks order[] = {
      {game::StageType::MAIN, "hud/icon_shield", "hud/icon_fire"},
      {game::StageType::DODGE, "hud/icon_lane_left", "hud/icon_lane_right"},
      {game::StageType::MIRROR, "hud/icon_mirror_in", "hud/icon_mirror_out"},
      {game::StageType::CIRCLE, "hud/icon_turn_left", "hud/icon_turn_right"},
      {game::StageType::DODGE, "hud/icon_lane_left", "hud/icon_lane_right"},
      {game::StageType::MAIN, "hud/icon_shield", "hud/icon_fire"},
  };
  for (const Marks& m : order) {
    // Adds the stage to any failure message. Dodge and main each come up twice in the list, so the
    // name alone does not tell which visit failed.
    SCOPED_TRACE(game::StageTypeName(m.stage));
    logic->SwitchStage(m.stage);
    Step(1);
    // Name and sprite are checked apart, since a matching name does not prove that an image was
    // loaded for it.
    EXPECT_EQ(h.leftIcon->sprite.name(), m.left);
    EXPECT_EQ(h.rightIcon->sprite.name(), m.right);
    EXPECT_TRUE(h.leftIcon->sprite) << "the left mark names no loaded sprite";
    EXPECT_TRUE(h.rightIcon->sprite) << "the right mark names no loaded sprite";
  }
}

struct PauseCase {
  const char* name;
  bool alreadyPaused;
  bool stageStarted;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class HudPauseTest : public HudTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(HudPauseTest, PauseGameDoesNothingAndPlaysNothingWhenItCannotPause) {
  const PauseCase& c = GetParam();
  StartLevel("en");
  data(logic->mainStage).stageStarted = c.stageStarted;
  // Paused through the state manager and not through the HUD, so the pause panel is still closed
  // and the button sound unplayed when PauseGame is called.
  if (c.alreadyPaused) base::StateManager::Instance()->Pause(true);

  hud().PauseGame();

  // A refused call leaves the pause as it was: still paused in the first case, still running in
  // the second.
  EXPECT_EQ(game::LevelLogic::IsPaused(), c.alreadyPaused);
  EXPECT_FALSE(ui->pausePanel->gameObject()->activeSelf());
  EXPECT_TRUE(hub->configAudio->buttonPress.CanPlay()) << "no click";
}

INSTANTIATE_TEST_SUITE_P(Refused, HudPauseTest,
                         ::testing::Values(PauseCase{"WhileAlreadyPaused", true, true},
                                           PauseCase{"BeforeTheStageHasStarted", false, false}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) {
                           return std::string(info.param.name);
                         });

// --- Bars, separators, coins ---------------------------------------------------------------

TEST_F(HudTest, UpdateHudCarriesTheRunOntoTheBarsAndBothCoinCounters) {
  StartLevel("en");
  auto* shopCounter =
      scene().CreateGameObject("ShopCoins")->AddComponent<base::BaseCounterLabelUI>();
  // The HUD only borrows this counter, whose object belongs to the scene. The pointer is cleared
  // at the end of the test.
  hud().shopCoinCounter = shopCounter;
  game::MatchData& m = match();
  m.ship_maxHealth = 4;
  m.ship_health = 3;
  m.ship_shield = m.ship_maxShield * 0.25f;
  m.ship_ammo = m.ship_maxAmmo * 0.5f;
  m.GainCoins(37.0f);

  hud().UpdateHUD();

  EXPECT_FLOAT_EQ(hud().shipHealthBar->fillAmount, 0.75f);
  EXPECT_FLOAT_EQ(hud().shipShieldBar->fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(hud().shipAmmoBar->fillAmount, 0.5f);
  // Compared with GetCoins and not with 37, so the check holds whatever GainCoins makes of the
  // amount.
  EXPECT_EQ(hud().coinCounter->count, m.GetCoins());
  EXPECT_EQ(shopCounter->count, m.GetCoins());
  // Four health points need three cuts, one fewer than the maximum. Current health, 3 here, only
  // affects the fill: 3 / 4 = 0.75.
  EXPECT_EQ(hud().shipHealthSeparators->separators.size(), 3u);
  hud().shopCoinCounter = nullptr;
}

TEST_F(HudTest, SeparatorsCutTheBarIntoOneSegmentPerHealthPointAndRebuildOnlyOnAChange) {
  StartLevel("en");
  game::ShipHealthSeparators& s = *hud().shipHealthSeparators;
  // The spacing checked below is a share of this width, so a bar without a laid-out size would
  // make the positions meaningless.
  const float w = s.GetComponent<engine::RectTransform>()->rect().width;
  ASSERT_GT(w, 0.0f);

  match().ship_maxHealth = 1;
  s.UpdateSeparators();
  EXPECT_TRUE(s.separators.empty());

  match().ship_maxHealth = 3;
  s.UpdateSeparators();
  ASSERT_EQ(s.separators.size(), 2u);
  const std::vector<engine::GameObject*> three = s.separators;
  s.UpdateSeparators();
  // Compares the object pointers, so marks rebuilt in the same places would still fail.
  EXPECT_EQ(s.separators, three) << "the same maximum keeps the same marks";

  match().ship_maxHealth = 4;
  s.UpdateSeparators();
  ASSERT_EQ(s.separators.size(), 3u);
  // The old marks must be off at once, with no frame stepped in between, or they would show
  // together with the new ones at the wrong spacing.
  for (engine::GameObject* old : three) EXPECT_FALSE(old->activeSelf());
  for (size_t i = 0; i < 3; ++i) {
    engine::GameObject* mark = s.separators[i];
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(mark->transform().parent(), s.transform());
    // Marks sit at equal shares of the width, leaving out both ends: a bar 200 wide with a maximum
    // of 4 has them at 50, 100 and 150.
    EXPECT_NEAR(mark->GetComponent<engine::RectTransform>()->anchoredPosition().x,
                w / 4.0f * (i + 1), 1e-3f);
    EXPECT_EQ(mark->transform().localScale(), glm::vec3(1.0f));
  }
  EXPECT_FALSE(s.separatorTemplate->activeSelf());
}

// --- Damage overlay ------------------------------------------------------------------------

struct AlertCase {
  const char* name;
  bool mainStage;
  int health;
  // The alpha the fade ends on. Zero also means that the overlay object is switched off.
  float settlesAt;
};

void PrintTo(const AlertCase& c, std::ostream* os) { *os << c.name; }

class HudAlertTest : public HudTest, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(HudAlertTest, AHitFlashesFullAndFadesOneUnitPerSecondToItsTarget) {
  const AlertCase& c = GetParam();
  StartLevel("en");
  game::DamageAlert& alert = *hud().damageAlert;
  engine::GameObject* overlay = alert.gameObject();
  ASSERT_FALSE(overlay->activeSelf());
  // The two stages have different pointer types, so one side is cast to the base class to give the
  // conditional a common type.
  logic->currentStage =
      c.mainStage ? static_cast<game::StageBase*>(logic->mainStage) : logic->dodgeStage;
  match().ship_health = c.health;

  alert.TakeDamage();
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_FLOAT_EQ(alert.canvasGroup->alpha, 1.0f);

  // Stepped by hand: 0.02 s a step.
  for (int i = 0; i < 10; ++i) alert.FixedUpdate();
  // Ten steps of 0.02 s take 0.2 off the full alpha of 1.
  EXPECT_NEAR(alert.canvasGroup->alpha, 0.8f, 1e-4f);
  // This makes 90 steps, or 1.8 s, well past either target. Half is reached after 25 steps, so the
  // rest proves that the fade stops there and holds instead of running on to zero.
  for (int i = 0; i < 80; ++i) alert.FixedUpdate();
  EXPECT_FLOAT_EQ(alert.canvasGroup->alpha, c.settlesAt);
  EXPECT_EQ(overlay->activeSelf(), c.settlesAt > 0.0f);
}

// Half alpha stays only when both conditions meet: the main stage and a single health point. Each
// of the other rows changes one of them.
INSTANTIATE_TEST_SUITE_P(
    Targets, HudAlertTest,
    ::testing::Values(AlertCase{"MainStageLastHealthPointHoldsHalf", true, 1, 0.5f},
                      AlertCase{"MainStageWithHealthToSpareFadesOut", true, 2, 0.0f},
                      AlertCase{"SideStageLastHealthPointStillFadesOut", false, 1, 0.0f}),
    [](const ::testing::TestParamInfo<AlertCase>& info) { return std::string(info.param.name); });

TEST_F(HudTest, TheAlertIsGoneWithinASecondAfterAHitOnASideStage) {
  StartLevel("en");
  game::DamageAlert& alert = *hud().damageAlert;
  logic->currentStage = logic->dodgeStage;
  // One health point would hold the overlay at half on the main stage, so here the side stage
  // alone is what lets it fade out.
  match().ship_health = 1;
  alert.TakeDamage();
  // 45 steps (0.9 s) is not yet enough, 50 to 51 is: one alpha unit per second.
  for (int i = 0; i < 45; ++i) alert.FixedUpdate();
  EXPECT_TRUE(alert.gameObject()->activeSelf());
  // 52 steps in all, or 1.04 s, which leaves a little room for rounding in the repeated
  // subtraction.
  for (int i = 0; i < 7; ++i) alert.FixedUpdate();
  EXPECT_FALSE(alert.gameObject()->activeSelf());
}

// --- Level caption -------------------------------------------------------------------------

struct CaptionCase {
  const char* name;
  const char* label;  // null: the game's own text in the language below
  game::TextLanguage language;
  // Both count from zero in the run record; the caption shows each plus one.
  int level, subLevel;
  const char* expect;
};

void PrintTo(const CaptionCase& c, std::ostream* os) { *os << c.name; }

class HudCaptionTest : public HudTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(HudCaptionTest, ThePlaceholderBecomesLevelDashSublevelFromOne) {
  const CaptionCase& c = GetParam();
  StartLevel("en");
  // The text configuration is shared by every test of the run: put its label back after.
  struct Restore {
    // Must stay the first member: the two below are initialised from it, in order of declaration.
    // The destructor puts the label back however the test leaves, including through a failed
    // assertion or an exception.
    game::TextRef& ref;
    const game::TextTranslation* original = ref.get();
    std::string name = ref.name();
    ~Restore() { ref.Set(original, name); }
  } restore{hub->configText->Level_Label};
  game::TextTranslation custom;
  if (c.label) {
    // The same label goes into every language, so these cases do not depend on which one is
    // current.
    custom.en = custom.es = custom.pt = custom.ru = custom.ja = custom.ch = c.label;
    hub->configText->Level_Label.Set(&custom, "test");
  }
  // Language, level and sublevel are set before ShowLevelText, which builds the caption from them.
  hub->textLogic->currentLanguage = c.language;
  match().match_level = c.level;
  match().match_subLevel = c.subLevel;

  hud().ShowLevelText();
  // Level 2 and sublevel 3 become 3-4, put in at each $1, so "$1 / $1" reads "3-4 / 3-4". A label
  // without $1 comes out as it is, with no number added.
  EXPECT_EQ(hud().levelText->text, c.expect);
  EXPECT_TRUE(Showing(hud().levelText->gameObject()));

  hud().HideLevelText();
  EXPECT_FALSE(Showing(hud().levelText->gameObject()));
}

INSTANTIATE_TEST_SUITE_P(
    Labels, HudCaptionTest,
    ::testing::Values(
        CaptionCase{"FirstSublevelInEnglish", nullptr, game::TextLanguage::EN, 0, 0, "LEVEL 1-1"},
        CaptionCase{"TheCurrentLanguage", nullptr, game::TextLanguage::RU, 1, 2,
                    "\xD0\xA3\xD0\xA0\xD0\x9E\xD0\x92\xD0\x95\xD0\x9D\xD0\xAC 2-3"},
        CaptionCase{"EveryPlaceholder", "$1 / $1", game::TextLanguage::EN, 2, 3, "3-4 / 3-4"},
        CaptionCase{"NoPlaceholderIsShownUnchanged", "BOSS", game::TextLanguage::EN, 4, 1, "BOSS"}),
    [](const ::testing::TestParamInfo<CaptionCase>& info) { return std::string(info.param.name); });

// --- Before the first run ------------------------------------------------------------------

// The scene lays the HUD out at its start, hidden: through the start-up (saved record, pools,
// backdrops) there is no run and nothing of the HUD shows. The first game's run brings it up.
TEST_F(HudTest, TheHudWaitsHiddenThroughTheStartUpAndComesUpWithTheFirstRun) {
  // Loading and then stepping by hand lets the test look at the HUD after one frame, before the
  // start-up has made the run record.
  LoadLevel("en");
  Step(1);
  ASSERT_EQ(logic->matchData, nullptr) << "the run record comes at the end of the start-up";
  EXPECT_FALSE(hud().gameObject()->activeSelf());
  EXPECT_FALSE(hud().damageAlert->gameObject()->activeSelf());
  EXPECT_FALSE(hud().levelText->gameObject()->activeSelf());

  Step(kStartUpFrames);
  // Asserted because match() on the next line needs the record to exist.
  ASSERT_NE(logic->matchData, nullptr);
  ASSERT_TRUE(match().isTutorial) << "no saved record: the first game";
  EXPECT_TRUE(Showing(hud().gameObject()));
  EXPECT_FALSE(hud().damageAlert->gameObject()->activeSelf()) << "no hit yet";
}

}  // namespace
}  // namespace gametest
