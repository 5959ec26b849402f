#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelFixture.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/TutorialData.h"
#include "game/main/MainStage.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/TutorialPanel.h"

namespace gametest {
namespace {

using game::StageType;
using game::TutorialData;

// An enemy that stands on the field until the test takes it away.
class FieldEnemy : public game::EnemyBase {
 public:
  void PoolEnemy() override {}
  void TransitionPiecesOut() override {}
};

class TutorialTest : public LevelFixture {
 protected:
  TutorialTest() { emptyField = true; }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 30.0 + 0.5)); }

  game::TutorialPanel* panel() { return ui->tutorialPanel; }
  TutorialData& run() { return *match().tutorialData; }
  TutorialData& saved() { return logic->globalData->tutorialData; }
  // The saved record as it stands in the preference store.
  nlohmann::json StoredTutorial() {
    return nlohmann::json::parse(
               engine::Preferences::GetString(game::GlobalData::kPreferenceKey, "{}"))
        .value("tutorialData", nlohmann::json::object());
  }

  FieldEnemy* PutEnemy(game::StageBase* stage) {
    auto* e = scene().CreateGameObject("TutorialEnemy")->AddComponent<FieldEnemy>();
    stage->AddEnemy(e);
    return e;
  }

  // A player past the tutorial, sitting at the main menu: no stage shows an overlay of its own.
  void StartWithTutorialDone() {
    SaveRecord([](game::GlobalData& g) {
      TutorialData& t = g.tutorialData;
      for (bool TutorialData::*flag :
           {&TutorialData::stageMainHoldCompleted, &TutorialData::stageMainShootCompleted,
            &TutorialData::stageMainShieldCompleted, &TutorialData::stageMainBarsCompleted,
            &TutorialData::stageMainChargeCompleted, &TutorialData::stageDodgeCompleted,
            &TutorialData::stageMirrorCompleted, &TutorialData::stageCircleCompleted})
        t.*flag = true;
    });
    StartLevel("en");
  }

  // Up, or on its way up.
  static bool Up(const engine::GameObject* o) {
    return o->activeSelf() && !base::BaseExtensionsUtilities::IsOnTransitionOut(o);
  }
};

// A first start on a fresh device: the tutorial run plays hold, shoot, shield and bars on its
// first main sublevel, each step waiting for what it teaches, and saves each flag as it goes.
// The charge step waits for the last sublevel.
TEST_F(TutorialTest, TheFirstMainSublevelPlaysItsStepsInOrderAndSavesEachFlag) {
  StartLevel("en");
  ASSERT_TRUE(match().isTutorial);
  game::StageBase* stage = logic->mainStage;
  // The shoot step's target, standing in for its tutorial pattern.
  FieldEnemy* shootTarget = PutEnemy(stage);

  StepSeconds(2.2);  // start wait and the half second after it
  EXPECT_TRUE(Up(panel()->stageMainHoldPanel));
  EXPECT_EQ(panel()->stageMainHoldAnimator->GetInteger("AnimState"), 0);
  EXPECT_FALSE(run().stageMainHoldCompleted);

  StepSeconds(8.0);
  EXPECT_TRUE(run().stageMainHoldCompleted);
  EXPECT_TRUE(saved().stageMainHoldCompleted);
  EXPECT_EQ(StoredTutorial().value("stageMainHoldCompleted", false), true);
  EXPECT_FALSE(Up(panel()->stageMainHoldPanel));

  StepSeconds(1.2);  // the pause after a step, then the shoot overlay
  EXPECT_TRUE(Up(panel()->stageMainShootPanel));
  StepSeconds(5.0);  // the step lasts as long as its enemy does
  EXPECT_FALSE(run().stageMainShootCompleted);
  stage->RemoveEnemy(shootTarget);
  StepSeconds(0.2);
  EXPECT_TRUE(run().stageMainShootCompleted);
  EXPECT_EQ(StoredTutorial().value("stageMainShootCompleted", false), true);
  FieldEnemy* shieldTarget = PutEnemy(stage);  // arrives with the next step

  StepSeconds(1.2);
  EXPECT_TRUE(Up(panel()->stageMainShieldPanel));
  EXPECT_FALSE(run().stageMainShieldCompleted);
  stage->RemoveEnemy(shieldTarget);
  StepSeconds(0.2);
  EXPECT_TRUE(run().stageMainShieldCompleted);
  EXPECT_FALSE(run().stageMainBarsCompleted);

  StepSeconds(1.2);
  EXPECT_TRUE(Up(panel()->stageMainBarsPanel));
  StepSeconds(8.0);
  EXPECT_TRUE(run().stageMainBarsCompleted);
  EXPECT_EQ(StoredTutorial().value("stageMainBarsCompleted", false), true);
  // Sublevel 0 is not the last of the level: the charge step stays pending.
  EXPECT_FALSE(run().stageMainChargeCompleted);
  EXPECT_FALSE(saved().stageMainChargeCompleted);
  StepSeconds(3.0);  // on to the waves, with no overlay left up
  for (engine::GameObject* o :
       {panel()->stageMainHoldPanel, panel()->stageMainShootPanel, panel()->stageMainShieldPanel,
        panel()->stageMainBarsPanel, panel()->stageMainChargePanel})
    EXPECT_FALSE(o->activeSelf()) << o->name;
}

// The hold lesson is a demonstration the player need not sit through: a right press while it
// shows, by key or on-screen button, ends it at once, opens the button and charges a real shot,
// and the shoot lesson follows as after the full eight seconds. A press before the lesson shows
// (the stage's start wait) does nothing.
class HoldLessonPressTest : public TutorialTest, public ::testing::WithParamInterface<bool> {
 protected:
  void Press() {
    if (GetParam())
      TapKeys({engine::Key::RightArrow});  // down on the frame this steps, up on the next
    else
      ui->hudPanel->PressRight();
  }
  void Release() {
    if (GetParam())
      ReleaseTappedKeys();
    else
      ui->hudPanel->ReleaseRight();
  }
};

TEST_P(HoldLessonPressTest, EndsTheLessonAndChargesAShot) {
  StartLevel("en");
  game::MainStage* stage = logic->mainStage;
  PutEnemy(stage);  // the shoot lesson's target, so that lesson stays up
  StepSeconds(1.0);
  Press();
  EXPECT_FALSE(run().stageMainHoldCompleted);
  EXPECT_FALSE(stage->charging);
  Release();

  StepSeconds(1.5);
  ASSERT_TRUE(Up(panel()->stageMainHoldPanel));
  Press();
  EXPECT_TRUE(run().stageMainHoldCompleted);
  EXPECT_TRUE(saved().stageMainHoldCompleted);
  EXPECT_TRUE(stage->charging);
  EXPECT_FALSE(Up(panel()->stageMainHoldPanel));
  Release();
  EXPECT_FALSE(stage->charging);
  StepSeconds(1.2);
  EXPECT_TRUE(Up(panel()->stageMainShootPanel));
}

INSTANTIATE_TEST_SUITE_P(KeyAndButton, HoldLessonPressTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Key" : "Button");
                         });

// A tutorial run replays every step even when the saved record has it, and then leaves the
// saved record alone; a step the saved record lacks still writes it.
TEST_F(TutorialTest, ReplayingAStepInALaterTutorialRunDoesNotWriteTheSaveAgain) {
  SaveRecord([](game::GlobalData& g) { g.tutorialData.stageMainHoldCompleted = true; });
  StartLevel("en");
  ASSERT_TRUE(match().isTutorial);
  ASSERT_FALSE(run().stageMainHoldCompleted);
  const std::string marker = "{\"untouched\": true}";
  engine::Preferences::SetString(game::GlobalData::kPreferenceKey, marker);

  StepSeconds(10.3);
  EXPECT_TRUE(run().stageMainHoldCompleted);
  EXPECT_EQ(engine::Preferences::GetString(game::GlobalData::kPreferenceKey, ""), marker);

  StepSeconds(1.5);  // the shoot step: no enemy on the field, so it ends at once
  EXPECT_TRUE(run().stageMainShootCompleted);
  EXPECT_NE(engine::Preferences::GetString(game::GlobalData::kPreferenceKey, ""), marker);
}

struct SideCase {
  const char* name;
  StageType stage;
  bool TutorialData::*flag;
  engine::GameObject* game::TutorialPanel::*overlay;
  engine::Animator* game::TutorialPanel::*animator;
};

class SideStageTutorialTest : public TutorialTest,
                              public ::testing::WithParamInterface<SideCase> {};

// One button alone never ends a side-stage tutorial, however long; the other one, pressed at
// any time since the stage started (its first half second included), does.
TEST_P(SideStageTutorialTest, EndsOnlyOnceBothButtonsHaveBeenUsed) {
  const SideCase& c = GetParam();
  SaveRecord([](game::GlobalData& g) { g.tutorialData.stageMainBarsCompleted = true; });
  StartLevel("en");
  ASSERT_FALSE(match().isTutorial);
  logic->SwitchStage(c.stage);
  game::StageBase* stage = logic->currentStage;

  StepSeconds(1.6);  // started, the tutorial not yet up
  ASSERT_TRUE(stage->stageStarted());
  stage->PressLeft();
  stage->ReleaseLeft();
  StepSeconds(0.6);
  engine::GameObject* overlay = panel()->*c.overlay;
  EXPECT_TRUE(Up(overlay));
  EXPECT_EQ((panel()->*c.animator)->GetInteger("AnimState"), 5);

  for (int i = 0; i < 10; ++i) {
    stage->PressLeft();
    stage->ReleaseLeft();
    StepSeconds(1.0);
  }
  EXPECT_FALSE(run().*c.flag);
  EXPECT_TRUE(Up(overlay));
  EXPECT_TRUE(stage->stageStarted());

  stage->PressRight();
  stage->ReleaseRight();
  StepSeconds(0.2);
  EXPECT_TRUE(run().*c.flag);
  EXPECT_TRUE(saved().*c.flag);
  EXPECT_EQ(StoredTutorial().value(std::string(c.name) == "Dodge"    ? "stageDodgeCompleted"
                                   : std::string(c.name) == "Mirror" ? "stageMirrorCompleted"
                                                                     : "stageCircleCompleted",
                                   false),
            true);
  EXPECT_FALSE(Up(overlay));
}

INSTANTIATE_TEST_SUITE_P(
    Stages, SideStageTutorialTest,
    ::testing::Values(SideCase{"Dodge", StageType::DODGE, &TutorialData::stageDodgeCompleted,
                               &game::TutorialPanel::stageDodgePanel,
                               &game::TutorialPanel::stageDodgeAnimator},
                      SideCase{"Mirror", StageType::MIRROR, &TutorialData::stageMirrorCompleted,
                               &game::TutorialPanel::stageMirrorPanel,
                               &game::TutorialPanel::stageMirrorAnimator},
                      SideCase{"Circle", StageType::CIRCLE, &TutorialData::stageCircleCompleted,
                               &game::TutorialPanel::stageCirclePanel,
                               &game::TutorialPanel::stageCircleAnimator}),
    [](const ::testing::TestParamInfo<SideCase>& info) { return std::string(info.param.name); });

// A main stage started on sublevel `subLevel` with every step but charging done.
class ChargeStepTest : public TutorialTest {
 protected:
  void StartMainStageOn(int subLevel) {
    SaveRecord([](game::GlobalData& g) {
      g.tutorialData.stageMainHoldCompleted = true;
      g.tutorialData.stageMainShootCompleted = true;
      g.tutorialData.stageMainShieldCompleted = true;
      g.tutorialData.stageMainBarsCompleted = true;
    });
    StartLevel("en");
    match().match_subLevel = subLevel;
    data(logic->mainStage).stageStarted = true;
  }
};

class ChargeSkipTest : public ChargeStepTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChargeSkipTest, IsSkippedBeforeTheLastSublevelOfALevel) {
  StartMainStageOn(GetParam());
  PutEnemy(logic->mainStage);  // would hold the step open if it ran
  StepSeconds(2.5);
  EXPECT_FALSE(panel()->stageMainChargePanel->activeSelf());
  EXPECT_FALSE(run().stageMainChargeCompleted);
  EXPECT_FALSE(saved().stageMainChargeCompleted);
}

INSTANTIATE_TEST_SUITE_P(SubLevels, ChargeSkipTest, ::testing::Values(0, 1, 2));

TEST_F(ChargeStepTest, OnTheLastSublevelWaitsForTheFieldToClearThenRemovesEveryProp) {
  StartMainStageOn(3);
  game::StageBase* stage = logic->mainStage;
  FieldEnemy* target = PutEnemy(stage);
  FieldEnemy* rune = scene().CreateGameObject("Rune")->AddComponent<FieldEnemy>();
  rune->enemyData.isPersistent = true;
  stage->AddProp(rune);
  StepSeconds(2.2);
  EXPECT_TRUE(Up(panel()->stageMainChargePanel));
  EXPECT_EQ(panel()->stageMainChargeAnimator->GetInteger("AnimState"), 3);
  StepSeconds(4.0);
  EXPECT_FALSE(run().stageMainChargeCompleted);

  stage->RemoveEnemy(target);
  StepSeconds(0.2);
  EXPECT_TRUE(run().stageMainChargeCompleted);
  EXPECT_TRUE(saved().stageMainChargeCompleted);
  EXPECT_TRUE(data(stage).activeProps.empty());  // persistent ones too
}

// Leaving the run during the shield step stops the stage's routine: the step stays pending
// and plays again next time.
TEST_F(TutorialTest, QuittingDuringTheShieldStepLeavesItsFlagClear) {
  SaveRecord([](game::GlobalData& g) {
    g.tutorialData.stageMainHoldCompleted = true;
    g.tutorialData.stageMainShootCompleted = true;
    g.tutorialData.stageMainBarsCompleted = true;
  });
  StartLevel("en");
  ASSERT_FALSE(match().isTutorial);
  data(logic->mainStage).stageStarted = true;
  PutEnemy(logic->mainStage);
  StepSeconds(2.2);
  ASSERT_TRUE(Up(panel()->stageMainShieldPanel));

  logic->Init(false, false);  // the pause panel's way back to the menu
  StepSeconds(3.0);
  EXPECT_FALSE(saved().stageMainShieldCompleted);
  EXPECT_FALSE(run().stageMainShieldCompleted);
  EXPECT_FALSE(Up(panel()->stageMainShieldPanel));
}

// Each overlay's show operation brings in that overlay and picks its demonstration.
TEST_F(TutorialTest, EachShowBringsItsOverlayInWithItsAnimState) {
  StartWithTutorialDone();
  game::TutorialPanel* p = panel();
  struct Case {
    const char* name;
    void (game::TutorialPanel::*show)();
    engine::GameObject* overlay;
    engine::Animator* animator;
    int animState;
  };
  const std::vector<Case> cases = {
      {"Hold", &game::TutorialPanel::ShowMainHoldPanel, p->stageMainHoldPanel,
       p->stageMainHoldAnimator, 0},
      {"Shield", &game::TutorialPanel::ShowMainShieldPanel, p->stageMainShieldPanel,
       p->stageMainShieldAnimator, 1},
      {"Charge", &game::TutorialPanel::ShowMainChargePanel, p->stageMainChargePanel,
       p->stageMainChargeAnimator, 3},
      {"Shoot", &game::TutorialPanel::ShowMainShootPanel, p->stageMainShootPanel,
       p->stageMainShootAnimator, 4},
      {"Dodge", &game::TutorialPanel::ShowDodgePanel, p->stageDodgePanel, p->stageDodgeAnimator, 5},
      {"Mirror", &game::TutorialPanel::ShowMirrorPanel, p->stageMirrorPanel, p->stageMirrorAnimator,
       5},
      {"Circle", &game::TutorialPanel::ShowCirclePanel, p->stageCirclePanel, p->stageCircleAnimator,
       5},
      {"Bars", &game::TutorialPanel::ShowMainBarsPanel, p->stageMainBarsPanel, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    (p->*c.show)();
    Step(1);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_TRUE(Up(c.overlay));
    if (c.animator) {
      EXPECT_EQ(c.animator->GetInteger("AnimState"), c.animState);
      EXPECT_GE(c.animator->currentState(), 0);  // the scene has a demonstration for it
    }
    Step(15);
    // Only this overlay is up: showing one takes the others away.
    for (const Case& other : cases) {
      if (other.overlay == c.overlay) continue;
      EXPECT_FALSE(Up(other.overlay)) << other.name;
    }
  }
}

TEST_F(TutorialTest, TheFirstShowSwitchesEveryOverlayOffAndTheOverlayEntersOnItsOwn) {
  StartWithTutorialDone();
  game::TutorialPanel* p = panel();
  ASSERT_FALSE(p->gameObject()->activeSelf());
  p->stageMainShootPanel->SetActive(true);  // left on by a scene edit
  p->Show(true, p->GetStageDodgePanel());
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_FALSE(p->stageMainShootPanel->activeSelf());
  EXPECT_FALSE(p->stageDodgePanel->activeSelf());

  p->ShowDodgePanel();
  EXPECT_TRUE(base::BaseExtensionsUtilities::IsOnTransitionIn(p->stageDodgePanel));
  // Another overlay over it: the dodge overlay leaves, the new one enters.
  StepSeconds(0.5);
  p->ShowMainHoldPanel();
  EXPECT_TRUE(base::BaseExtensionsUtilities::IsOnTransitionOut(p->stageDodgePanel));
  EXPECT_TRUE(base::BaseExtensionsUtilities::IsOnTransitionIn(p->stageMainHoldPanel));
  StepSeconds(0.5);
  EXPECT_FALSE(p->stageDodgePanel->activeSelf());
  EXPECT_TRUE(Up(p->stageMainHoldPanel));

  // Clearing keeps the panel on and only takes the overlays away.
  p->Show(false, p->GetStageDodgePanel());
  StepSeconds(0.5);
  EXPECT_TRUE(p->gameObject()->activeSelf());
  EXPECT_FALSE(p->stageMainHoldPanel->activeSelf());
}

TEST_F(TutorialTest, TheHoldTextSwapsAfterFourSecondsUnlessThePanelIsClearedFirst) {
  StartWithTutorialDone();
  game::TutorialPanel* p = panel();
  engine::GameObject* text1 = p->stageMainHoldText1->gameObject();
  engine::GameObject* text2 = p->stageMainHoldText2->gameObject();

  p->ShowMainHoldPanel();
  StepSeconds(3.8);
  EXPECT_TRUE(Up(text1));
  EXPECT_FALSE(text2->activeSelf());
  StepSeconds(0.4);
  EXPECT_FALSE(Up(text1));
  EXPECT_TRUE(Up(text2));

  // Shown again: the first text is back at once, and a clear before the swap cancels it.
  p->ShowMainHoldPanel();
  EXPECT_TRUE(text1->activeSelf());
  EXPECT_FALSE(text2->activeSelf());
  StepSeconds(3.0);
  p->Show(false, p->GetStageDodgePanel());
  StepSeconds(3.0);
  EXPECT_TRUE(text1->activeSelf());
  EXPECT_FALSE(text2->activeSelf());
}

TEST_F(TutorialTest, TheBarsTextSwapsAfterFiveSecondsEvenOnceAnotherOverlayIsUp) {
  StartWithTutorialDone();
  game::TutorialPanel* p = panel();
  const std::vector<engine::GameObject*> firstSet = {
      p->stageMainBarsText1->gameObject(),       p->stageMainBarsAmmoArrow->gameObject(),
      p->stageMainBarsShieldArrow->gameObject(), p->stageMainBarsHealthArrow->gameObject(),
      p->stageMainBarsAmmo->gameObject(),        p->stageMainBarsShield->gameObject(),
      p->stageMainBarsHealth->gameObject()};
  engine::GameObject* text2 = p->stageMainBarsText2->gameObject();

  p->ShowMainBarsPanel();
  for (engine::GameObject* o : firstSet) EXPECT_TRUE(o->activeSelf()) << o->name;
  EXPECT_FALSE(text2->activeSelf());
  StepSeconds(2.0);
  p->ShowMainShootPanel();  // does not cancel the pending swap
  StepSeconds(3.2);
  for (engine::GameObject* o : firstSet) EXPECT_FALSE(Up(o)) << o->name;
  EXPECT_TRUE(Up(text2));

  // The swap runs on game time: paused, it waits.
  p->ShowMainBarsPanel();
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(6.0);
  EXPECT_FALSE(text2->activeSelf());
  engine::Time::SetTimeScale(1.0f);
  StepSeconds(5.2);
  EXPECT_TRUE(Up(text2));
}

}  // namespace
}  // namespace gametest
