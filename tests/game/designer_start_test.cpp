/*
 * Covers starting a run at a chosen level and stage, in two halves. The plain tests feed strings
 * such as "5-4:main" to the parser and check either the parsed request or the error. The
 * parameterised tests boot the level with a returning player's save, call StartRunAt directly and
 * check that the stage is running with just the HUD on screen.
 */
#include <string>

#include "LevelFixture.h"
#include "game/dev/DesignerStart.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/MainMenuPanel.h"
#include "game/ui/RunePanel.h"
#include "game/ui/ShopPanel.h"

namespace gametest {
namespace {

using game::DesignerStart;
using game::StageType;

// Level and stage are compared only when ok is true. The default sublevel of 1 is what a text
// without the dash part must yield, so "2:dodge" means level 2, sublevel 1.
struct ParseCase {
  const char* text;
  bool ok;
  int level;
  StageType stage;
  int subLevel = 1;
};

// The accepted range is 1 to 99 for both numbers: 0 and 100 are refused on either side of the
// dash. Stage names are case-sensitive, and extra or missing parts refuse the whole text.
TEST(DesignerStartParse, TakesALevelAndSublevelFromOneAndALowerCaseStageName) {
  const ParseCase cases[] = {
      {"2:dodge", true, 2, StageType::DODGE},
      {"1:main", true, 1, StageType::MAIN},
      {"99:circle", true, 99, StageType::CIRCLE},
      {"5:mirror", true, 5, StageType::MIRROR},
      {"0:dodge", false, 0, {}},
      {"100:main", false, 0, {}},
      {"2:DODGE", false, 0, {}},
      {"2:jump", false, 0, {}},
      {"2", false, 0, {}},
      {":dodge", false, 0, {}},
      {"-1:main", false, 0, {}},
      {"2:dodge:x", false, 0, {}},
      {"", false, 0, {}},
      {"1x:main", false, 0, {}},
      {"5-4:main", true, 5, StageType::MAIN, 4},
      {"2-1:dodge", true, 2, StageType::DODGE, 1},
      {"5-0:main", false, 0, {}},
      {"5-:main", false, 0, {}},
      {"5-4-1:main", false, 0, {}},
      {"5-100:main", false, 0, {}},
  };
  for (const ParseCase& c : cases) {
    std::string error;
    auto request = DesignerStart::Parse(c.text, error);
    // Stops before the request is dereferenced when a text that should parse did not.
    ASSERT_EQ(request.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(request->level, c.level) << c.text;
      EXPECT_EQ(request->stage, c.stage) << c.text;
      EXPECT_EQ(request->subLevel, c.subLevel) << c.text;
      EXPECT_TRUE(error.empty());
    } else {
      // A refusal has to quote the input, as in "got '2:jump'", so the user sees which text was
      // meant.
      EXPECT_NE(error.find(std::string("got '") + c.text + "'"), std::string::npos) << error;
    }
  }
}

// Runs the same test once per stage type.
class DesignerStartTest : public LevelFixture, public ::testing::WithParamInterface<StageType> {
 protected:
  // Saves a record with these tutorial steps done, so no tutorial gets in the way. It must run
  // before StartLevel, which brings up the level with that save.
  void Veteran() {
    SaveRecord([](game::GlobalData& g) {
      game::TutorialData& t = g.tutorialData;
      t.stageMainHoldCompleted = t.stageMainShootCompleted = t.stageMainShieldCompleted = true;
      t.stageMainBarsCompleted = t.stageMainChargeCompleted = t.firstLevelCompleted = true;
      t.stageDodgeCompleted = t.stageMirrorCompleted = t.stageCircleCompleted = true;
    });
  }
};

TEST_P(DesignerStartTest, GoesStraightOntoTheStageOfTheLevelWithNoPanelOnTheWay) {
  const StageType stage = GetParam();
  {
    Veteran();
    StartLevel();
    // The menu has to be up first, or finding it hidden later would prove nothing.
    ASSERT_TRUE(ui->mainMenuPanel->IsShown());
    logic->StartRunAt(2, 0, stage);
    Step(50);  // past the rune panel's moment and the side stages' own start
    EXPECT_EQ(logic->currentStage, logic->GetStage(stage));
    EXPECT_EQ(match().match_level, 2);
    EXPECT_EQ(match().match_subLevel, 0);
    EXPECT_EQ(match().match_style, game::StyleType::STANDARD);
    EXPECT_TRUE(logic->currentStage->stageStarted());
    EXPECT_FALSE(ui->mainMenuPanel->IsShown());
    EXPECT_FALSE(ui->runePanel->IsShown());
    EXPECT_FALSE(ui->shopPanel->IsShown());
    EXPECT_TRUE(ui->hudPanel->IsShown());
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, DesignerStartTest,
                         ::testing::Values(StageType::MAIN, StageType::DODGE, StageType::MIRROR,
                                           StageType::CIRCLE),
                         [](const auto& info) {
                           // The stage name becomes the last part of the test name, so a failure
                           // names its stage.
                           return std::string(game::StageTypeName(info.param));
                         });

}  // namespace
}  // namespace gametest
