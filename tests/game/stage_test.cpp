/*
 * Checks a stage's life from its start through its wrap-up to the handover, and the ways a run can
 * end or go on. The tests start a level with an empty field, put counting enemies into the stage's
 * lists, and step frames to just before and just after the moment something is due. Style,
 * tutorial flag and tutorial steps live in the shared match data and are changed after StartLevel
 * but before the frames that act on them.
 */
#include <string>

#include "LevelFixture.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/TutorialData.h"
#include "game/ui/GameOverPanel.h"

namespace gametest {
namespace {

using game::StageType;
using game::StyleType;

// An enemy that only records what the stage asks of it.
class FakeEnemy : public game::EnemyBase {
 public:
  int pooled = 0;
  int fadedOut = 0;
  // Only counts and does not call the base, so a fake does nothing to the field by itself; a test
  // has to remove it from the stage.
  void PoolEnemy() override { ++pooled; }
  void TransitionPiecesOut() override { ++fadedOut; }
};

class StageTest : public LevelFixture {
 protected:
  // Set in the constructor, so it holds before any test calls StartLevel.
  StageTest() { emptyField = true; }
  FakeEnemy* MakeEnemy(const std::string& name, bool persistent = false) {
    auto* e = scene().CreateGameObject(name)->AddComponent<FakeEnemy>();
    e->enemyData.isPersistent = persistent;
    return e;
  }
  // The tutorial run would otherwise play its steps before the stage gets to its waves.
  void CompleteAllTutorialSteps() {
    // Changes the running match's own tutorial data, so it is called after StartLevel; SaveRecord
    // is the way to set steps before it.
    game::TutorialData& t = *match().tutorialData;
    for (bool game::TutorialData::*flag :
         {&game::TutorialData::stageMainHoldCompleted, &game::TutorialData::stageMainShootCompleted,
          &game::TutorialData::stageMainShieldCompleted,
          &game::TutorialData::stageMainBarsCompleted,
          &game::TutorialData::stageMainChargeCompleted, &game::TutorialData::stageDodgeCompleted,
          &game::TutorialData::stageMirrorCompleted, &game::TutorialData::stageCircleCompleted})
      t.*flag = true;
  }
  // Frames of 1/30 s for the given scaled seconds.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 30.0 + 0.5)); }
};

TEST_F(StageTest, ASideStageStartsItselfAfterOneAndAHalfSecondsTheMainStageWaits) {
  SaveRecord([](game::GlobalData& g) { g.tutorialData.stageMainBarsCompleted = true; });
  StartLevel("en");
  ASSERT_TRUE(ui->mainMenuPanel != nullptr);
  // Far longer than the delay of a side stage, so a main stage that started itself would be
  // caught.
  StepSeconds(5.0);
  EXPECT_EQ(logic->currentStage, logic->mainStage);
  EXPECT_FALSE(logic->mainStage->stageStarted());
  EXPECT_TRUE(logic->mainStage->gameObject()->activeSelf());

  logic->SwitchStage(StageType::DODGE);
  // 42 frames, then 6 more: 1.4 s and 1.6 s lie on either side of the 1.5 s delay.
  StepSeconds(1.4);
  EXPECT_FALSE(logic->dodgeStage->stageStarted());
  StepSeconds(0.2);
  EXPECT_TRUE(logic->dodgeStage->stageStarted());
}

TEST_F(StageTest, ButtonsCountOnlyOnAStartedStage) {
  SaveRecord([](game::GlobalData& g) { g.tutorialData.stageMainBarsCompleted = true; });
  StartLevel("en");
  game::StageBase* stage = logic->mainStage;
  stage->PressLeft();
  stage->PressRight();
  // A press before the start is dropped altogether: it neither holds the button nor marks it as
  // used.
  EXPECT_FALSE(data(stage).leftPressed);
  EXPECT_FALSE(data(stage).leftUsed);
  EXPECT_FALSE(data(stage).rightUsed);

  // Set by hand, because the main stage waits and would not start itself.
  data(stage).stageStarted = true;
  stage->PressLeft();
  stage->ReleaseLeft();
  EXPECT_FALSE(data(stage).leftPressed);
  // Being used outlasts the release, while being pressed does not.
  EXPECT_TRUE(data(stage).leftUsed);
  EXPECT_FALSE(data(stage).rightUsed);

  // Pattern time runs with the speed factor while the stage is live.
  match().match_speedFactor = 2.0f;
  data(stage).patternTime = 0.0f;
  StepSeconds(1.0);
  // 30 frames of 1/30 s at factor 2 add up to 2.
  EXPECT_NEAR(data(stage).patternTime, 2.0f, 0.01f);
}

TEST_F(StageTest, TheWrapUpWaitsForTheEnemiesNotForPropsAndHandsOverToTheNextStage) {
  StartLevel("en");  // the tutorial run: the main stage is live and goes to the circle stage
  CompleteAllTutorialSteps();
  game::StageBase* stage = logic->mainStage;
  FakeEnemy* enemy = MakeEnemy("Enemy");
  FakeEnemy* rune = MakeEnemy("Rune", true);
  stage->AddEnemy(enemy);
  stage->AddProp(rune);
  // With the steps done and no waves to play, the one enemy left is all that holds the stage open;
  // the rune, a prop, does not count.
  StepSeconds(4.0);
  EXPECT_EQ(logic->currentStage, logic->mainStage);
  EXPECT_TRUE(stage->stageStarted());

  stage->RemoveEnemy(enemy);
  stage->RemoveEnemy(enemy);  // a second removal changes nothing
  StepSeconds(0.2);
  // Ended: the persistent rune fades out with everything else, the stage stops.
  EXPECT_EQ(rune->fadedOut, 1);
  // The enemy was off the stage's list before the wrap-up, so nothing sends it to its pool.
  EXPECT_EQ(enemy->pooled, 0);
  EXPECT_FALSE(stage->stageStarted());
  StepSeconds(0.5);
  EXPECT_EQ(logic->currentStage, logic->circleStage);
  EXPECT_FALSE(stage->gameObject()->activeSelf());
  EXPECT_TRUE(logic->circleStage->gameObject()->activeSelf());
}

TEST_F(StageTest, PropsBetweenPatternsKeepThePersistentOnesEnemiesAllGoBackToTheirPools) {
  StartLevel("en");
  game::StageBase* stage = logic->mainStage;
  FakeEnemy* a = MakeEnemy("A");
  FakeEnemy* b = MakeEnemy("B");
  FakeEnemy* rock = MakeEnemy("Rock");
  FakeEnemy* rune = MakeEnemy("Rune", true);
  stage->AddEnemy(a);
  stage->AddEnemy(b);
  stage->AddProp(rock);
  stage->AddProp(rune);

  // With false, props marked persistent stay on the field and in the list; the others fade out and
  // are taken off it.
  stage->RemoveActiveProps(false);
  EXPECT_EQ(rock->fadedOut, 1);
  EXPECT_EQ(rune->fadedOut, 0);
  ASSERT_EQ(data(stage).activeProps.size(), 1u);
  EXPECT_EQ(data(stage).activeProps[0], rune);

  // Enemies go back to their pools at once, without the fade that props get.
  stage->RemoveActiveEnemies();
  EXPECT_EQ(a->pooled, 1);
  EXPECT_EQ(b->pooled, 1);
  EXPECT_TRUE(data(stage).activeEnemies.empty());
}

struct ForcedEndCase {
  const char* name;
  StyleType style;
  bool victory;
  // True only for a victory outside the infinite style; in the other cases the run goes on with
  // another stage.
  bool expectGameOver;
};

void PrintTo(const ForcedEndCase& c, std::ostream* os) { *os << c.name; }

class ForcedEndTest : public StageTest, public ::testing::WithParamInterface<ForcedEndCase> {};

TEST_P(ForcedEndTest, EndsTheStageFromOutsideTheWaveRoutine) {
  const ForcedEndCase& c = GetParam();
  StartLevel("en");
  match().match_style = c.style;
  // StartLevel begins a tutorial run here, so the flag is cleared to make the forced end act on an
  // ordinary run.
  match().isTutorial = false;
  game::StageBase* stage = logic->mainStage;
  FakeEnemy* boss = MakeEnemy("Boss");
  stage->AddEnemy(boss);
  StepSeconds(3.0);
  ASSERT_TRUE(stage->stageStarted());

  stage->ForceEndStage(c.victory);
  // The steps of 0.4, 0.2 and 0.5 s reach 0.4, 0.6 and 1.1 s, one before and one after the
  // half-second mark, and one after the full second.
  StepSeconds(0.4);
  EXPECT_TRUE(stage->stageStarted());
  EXPECT_FALSE(ui->gameOverPanel->IsShown());
  StepSeconds(0.2);
  EXPECT_EQ(ui->gameOverPanel->IsShown(), c.expectGameOver);
  if (c.expectGameOver) {
    EXPECT_TRUE(ui->gameOverPanel->victory);
  }
  // Without the panel, the field is cleared at 0.5 s and the next stage comes at 1 s, even
  // though the wave routine is gone.
  EXPECT_EQ(boss->pooled, c.expectGameOver ? 0 : 1);
  StepSeconds(0.5);
  if (c.expectGameOver) {
    EXPECT_EQ(logic->currentStage, logic->mainStage);
  } else {
    // Checks only that the main stage was left, not which stage took over.
    EXPECT_NE(logic->currentStage, logic->mainStage);
    EXPECT_EQ(match().match_subLevel, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ForcedEndTest,
    ::testing::Values(ForcedEndCase{"BossInStandardWins", StyleType::STANDARD, true, true},
                      ForcedEndCase{"BossInInfiniteGoesOn", StyleType::INFINITE, true, false},
                      ForcedEndCase{"RuneGoesOn", StyleType::STANDARD, false, false}),
    [](const ::testing::TestParamInfo<ForcedEndCase>& info) {
      return std::string(info.param.name);
    });

TEST_F(StageTest, AOneDimensionRunGoesFromMainStageToMainStage) {
  StartLevel("en");
  match().match_style = StyleType::ONEDIMENSION;
  match().isTutorial = false;
  CompleteAllTutorialSteps();
  StepSeconds(5.0);  // wait, the level caption, no waves, wrap-up, next stage
  EXPECT_EQ(logic->currentStage, logic->mainStage);
  // The stage is the same before and after, so the sublevel going from 0 to 1 is what shows that a
  // handover took place.
  EXPECT_EQ(match().match_subLevel, 1);
  EXPECT_TRUE(logic->mainStage->gameObject()->activeSelf());
  EXPECT_FALSE(logic->mainStage->stageStarted());
}

}  // namespace
}  // namespace gametest
