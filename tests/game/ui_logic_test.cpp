/*
 * Tests how the UI fits the screen and which panels are up. The fitting tests give the fake
 * platform a screen size and safe area, load a level and compare the camera, the covers and the
 * wrapper with sizes worked out by hand. The bounds written to ConfigUI during the fit are what
 * the inside and outside tests read, so one test overwrites them with its own. The panel tests
 * call the show operations of UILogic one after another and step frames until the leaving panels
 * are gone before they look.
 */
#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/GameOverPanel.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/LanguagePanel.h"
#include "game/ui/MainMenuPanel.h"
#include "game/ui/PausePanel.h"
#include "game/ui/RunePanel.h"
#include "game/ui/SettingsPanel.h"
#include "game/ui/ShipPanel.h"
#include "game/ui/ShopPanel.h"
#include "game/ui/StylePanel.h"
#include "game/ui/TutorialPanel.h"

namespace gametest {
namespace {

struct FitCase {
  const char* name;
  int width;
  int height;
  float expectHalfHeight;  // with the design height of 19.2
};

// GoogleTest finds this by argument lookup and prints the case name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class UIFitTest : public LevelFixture, public ::testing::WithParamInterface<FitCase> {};

TEST_P(UIFitTest, KeepsTheDesignWidthOnTallScreensAndStretchesTheCovers) {
  const FitCase& c = GetParam();
  platform.SetScreenSize({c.width, c.height});
  LoadLevel("en");
  // The renderer gives the camera the screen's shape.
  ui->cam->SetAspect(static_cast<float>(c.width) / static_cast<float>(c.height));
  // The fit reads the camera's aspect, so the aspect has to be set before this call.
  ui->InitWrapperSize();

  const game::ConfigUI& config = *hub->configUI;
  ASSERT_FLOAT_EQ(config.screenHeight, 19.2f);
  const float h = c.expectHalfHeight;
  EXPECT_NEAR(ui->cam->orthographicSize, h, 1e-4f);
  // On the 1080 by 2340 screen h is 11.7 and the aspect 0.4615, giving a half width of 5.4, the
  // same as 9.6 * 9 / 16 on the design screen. At 1200 by 1600 h stays 9.6 and the half width
  // grows to 7.2.
  const float halfWidth = h * ui->cam->aspect();
  const glm::vec3 centre = ui->cam->transform()->position();
  EXPECT_NEAR(config.screenOutsideMinX, centre.x - halfWidth, 1e-4f);
  EXPECT_NEAR(config.screenOutsideMaxX, centre.x + halfWidth, 1e-4f);
  EXPECT_NEAR(config.screenOutsideMinY, centre.y - h, 1e-4f);
  EXPECT_NEAR(config.screenOutsideMaxY, centre.y + h, 1e-4f);

  // k is the stretch over the design half height and d the downward shift by the height gained.
  // For h = 11.7 they are 1.21875 and -2.1; for h = 9.6 they are 1 and 0, so the covers stay as
  // designed.
  const float k = h / 9.6f;
  const float d = h <= 9.6f ? 0.0f : -(h - 9.6f);
  for (engine::GameObject* cover :
       {ui->mainTransition, ui->dodgeTransition, ui->mirrorTransition}) {
    SCOPED_TRACE(cover->name);
    EXPECT_NEAR(cover->transform().localScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(cover->transform().localScale().y, k, 1e-5f);
    EXPECT_NEAR(cover->transform().localPosition().y, d, 1e-4f);
  }
  // The circle cover grows by k on both axes, where the others stretch in height alone, so its
  // proportions are kept.
  EXPECT_NEAR(ui->circleTransition->transform().localScale().x, k, 1e-5f);
  EXPECT_NEAR(ui->circleTransition->transform().localScale().y, k, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UIFitTest,
    ::testing::Values(FitCase{"NineBySixteen", 1080, 1920, 9.6f},
                      FitCase{"NineByNineteenAndAHalf", 1080, 2340, 9.6f * 19.5f / 16.0f},
                      FitCase{"WiderThanDesign", 1200, 1600, 9.6f}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

class UILogicTest : public LevelFixture {};

TEST_F(UILogicTest, TheWrapperCoversTheSafeAreaScaledByItsShareOfTheHeight) {
  platform.SetScreenSize({1080, 2340});
  platform.SetSafeArea({0.0f, 100.0f, 1080.0f, 2140.0f});
  LoadLevel("en");
  ui->InitWrapperSize();
  // The wrapper is scaled down by s, about 0.915 here, so its size is divided by s to make up for
  // it: sizeDelta times s times the canvas scale gives back the 1080 by 2140 pixels of the safe
  // area.
  const float s = 2140.0f / 2340.0f;
  const float canvasScale = ui->canvas->transform()->localScale().x;
  ASSERT_GT(canvasScale, 0.0f);
  EXPECT_NEAR(ui->wrapperRect->anchoredPosition().y, 100.0f / canvasScale, 1e-3f);
  EXPECT_NEAR(ui->wrapperRect->sizeDelta().x, 1080.0f / canvasScale / s, 1e-2f);
  EXPECT_NEAR(ui->wrapperRect->sizeDelta().y, 2140.0f / canvasScale / s, 1e-2f);
  EXPECT_NEAR(ui->wrapperRect->transform()->localScale().x, s, 1e-5f);
  EXPECT_NEAR(ui->wrapperRect->transform()->localScale().y, s, 1e-5f);
}

// Where the wrapper lands on the screen, in pixels: x, y, width, height.
glm::vec4 OnScreen(engine::RectTransform* rect) {
  glm::vec3 c[4];
  // Corners 0 and 2 are taken as opposite ones, lower left and upper right, so their difference is
  // the width and height of a rect that is not rotated.
  rect->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

void ExpectRect(glm::vec4 got, glm::vec4 want) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.05f) << "component " << i;
}

TEST_F(UILogicTest, TheWrapperFitsBeforeTheFirstFrameAndAgainOnEveryChange) {
  // A fit read before the canvas had ever been laid out used the canvas scale of no screen at
  // all, and everything sat shifted to the lower left at any width but 1080.
  platform.SetScreenSize({540, 960});
  LoadLevel("en");
  // No frame has been stepped yet, so this call has to get the canvas scale right by itself. At
  // 540 pixels wide the wrapper must still measure 1080 units inside.
  ui->InitWrapperSize();
  ExpectRect(OnScreen(ui->wrapperRect), {0.0f, 0.0f, 540.0f, 960.0f});
  EXPECT_NEAR(ui->wrapperRect->rect().width, 1080.0f, 0.01f);

  struct Change {
    const char* what;
    glm::ivec2 screen;
    glm::vec4 safe;  // zero: all of it
    glm::vec4 expect;
    glm::vec2 units;  // the wrapper's own size
  };
  // For "wide", 1080 * 9 / 16 is a 607.5 pixel column starting at (810 - 607.5) / 2 = 101.25. With
  // the side notch the column still ends at 708.75 but starts at 150, which leaves 558.75. For
  // "notch" the scale is 900 / 960, so the width in units grows to 1152 while the height stays
  // 1920.
  const Change changes[] = {
      {"smaller", {360, 640}, {}, {0, 0, 360, 640}, {1080, 1920}},
      // Wider than the design: the middle 9:16 column, still the reference layout inside.
      {"wide", {810, 1080}, {}, {101.25f, 0, 607.5f, 1080}, {1080, 1920}},
      {"tall", {1080, 2400}, {}, {0, 0, 1080, 2400}, {1080, 2400}},
      {"notch", {540, 960}, {0, 20, 540, 900}, {0, 20, 540, 900}, {1080 * 960 / 900.0f, 1920}},
      {"wide with a notch at the side",
       {810, 1080},
       {150, 0, 660, 1080},
       {150, 0, 558.75f, 1080},
       {1080, 1080 / (558.75f / 1080.0f)}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    platform.SetScreenSize(c.screen);
    if (c.safe.z > 0.0f)
      platform.SetSafeArea(c.safe);
    else
      platform.SetSafeArea(
          {0.0f, 0.0f, static_cast<float>(c.screen.x), static_cast<float>(c.screen.y)});
    // InitWrapperSize is not called here: one frame has to notice the change and fit again. The
    // rows share one loaded level, so each starts from the fit of the row before.
    Step(1);
    ExpectRect(OnScreen(ui->wrapperRect), c.expect);
    EXPECT_NEAR(ui->wrapperRect->rect().width, c.units.x, 0.05f);
    EXPECT_NEAR(ui->wrapperRect->rect().height, c.units.y, 0.05f);
  }
}

TEST_F(UILogicTest, PointsOnABoundAreInsideBothTests) {
  LoadLevel("en");
  game::ConfigUI& config = *hub->configUI;
  // These bounds lie 1 unit beyond the 10.8 by 19.2 design area in x and 2 in y. That leaves a
  // band, such as (5, 19.21), which is outside the safe area but still on the screen.
  config.screenOutsideMinX = -1.0f;
  config.screenOutsideMaxX = 11.8f;
  config.screenOutsideMinY = -2.0f;
  config.screenOutsideMaxY = 21.2f;
  struct Case {
    glm::vec3 p;
    bool outsideScreen;
    bool outsideSafe;
  };
  const Case cases[] = {
      {{5.4f, 9.6f, 0.0f}, false, false},   {{0.0f, 0.0f, 0.0f}, false, false},  // design corner
      {{10.8f, 19.2f, 0.0f}, false, false},                                      // design corner
      {{-0.01f, 5.0f, 0.0f}, false, true},  {{5.0f, 19.21f, 0.0f}, false, true},
      {{-1.0f, -2.0f, 0.0f}, false, true},  // screen corner
      {{11.8f, 21.2f, 0.0f}, false, true},  // screen corner
      {{-1.01f, 5.0f, 0.0f}, true, true},   {{5.0f, -2.01f, 0.0f}, true, true},
      {{11.81f, 5.0f, 0.0f}, true, true},   {{5.0f, 21.21f, 0.0f}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.p.x << ", " << c.p.y);
    EXPECT_EQ(ui->IsOutsideScreen(c.p), c.outsideScreen);
    EXPECT_EQ(ui->IsOutsideSafeArea(c.p), c.outsideSafe);
  }
}

TEST_F(UILogicTest, EachShowLeavesOnePanelUpAndOnlyPauseAndLevelSpareTheTutorial) {
  // With the bars step already saved, the level does not start as a tutorial run, whose own
  // overlays would disturb the checks below.
  SaveRecord([](game::GlobalData& g) { g.tutorialData.stageMainBarsCompleted = true; });
  StartLevel("en");
  game::UILogic* u = ui;
  struct Case {
    const char* name;
    std::function<void()> show;
    const game::UIPanel* expectShown;
    bool tutorialKept;
  };
  // The HUD stays on once a run has shown it (hiding sends only its elements away), so it is
  // checked on its own.
  auto shown = [u] {
    // Gathers every listed panel that is up, so comparing the whole list catches a panel left
    // behind as well as one that failed to appear.
    std::vector<const game::UIPanel*> up;
    for (const game::UIPanel* p : std::initializer_list<const game::UIPanel*>{
             u->gameOverPanel, u->mainMenuPanel, u->pausePanel, u->runePanel, u->shipPanel,
             u->shopPanel, u->stylePanel, u->settingsPanel, u->languagePanel})
      if (p->IsShown()) up.push_back(p);
    return up;
  };
  // The order matters little to the result, but each show runs over the panel the previous one
  // left up, so replacing a panel is tested too. A null expectShown means that none of the listed
  // panels may remain.
  const std::vector<Case> cases = {
      {"ShowLevel", [u] { u->ShowLevel(); }, nullptr, true},
      {"ShowMainMenuPanel", [u] { u->ShowMainMenuPanel(); }, u->mainMenuPanel, false},
      {"ShowPausePanel", [u] { u->ShowPausePanel(); }, u->pausePanel, true},
      {"ShowRunePanel", [u] { u->ShowRunePanel(); }, u->runePanel, false},
      {"ShowShipPanel", [u] { u->ShowShipPanel(); }, u->shipPanel, false},
      {"ShowShopPanel", [u] { u->ShowShopPanel(); }, u->shopPanel, false},
      {"ShowStylePanel", [u] { u->ShowStylePanel(); }, u->stylePanel, false},
      {"ShowSettingsPanel", [u] { u->ShowSettingsPanel(); }, u->settingsPanel, false},
      {"ShowLanguagePanel", [u] { u->ShowLanguagePanel(); }, u->languagePanel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the tutorial panel takes its overlays away; the panel itself stays on.
    u->tutorialPanel->ShowDodgePanel();
    // The dodge overlay is brought up again before each show, so tutorialKept tells whether this
    // very call cleared it.
    c.show();
    Step(30);  // the leaves run out
    if (c.expectShown)
      EXPECT_EQ(shown(), std::vector<const game::UIPanel*>{c.expectShown});
    else
      EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(u->hudPanel->gameObject()->activeSelf());  // since the first ShowLevel
    EXPECT_EQ(u->tutorialPanel->stageDodgePanel->activeSelf(), c.tutorialKept);
  }
  ui->tutorialPanel->ShowDodgePanel();
  // Kept out of the table because it takes an argument, which must end up in the panel's victory
  // field.
  ui->ShowGameOverPanel(false);
  Step(30);
  EXPECT_EQ(shown(), std::vector<const game::UIPanel*>{ui->gameOverPanel});
  EXPECT_FALSE(ui->gameOverPanel->victory);
  EXPECT_FALSE(ui->tutorialPanel->stageDodgePanel->activeSelf());
}

TEST_F(UILogicTest, InitLeavesEveryPanelOffAndTheCoversOn) {
  LoadLevel("en");
  // A single frame is enough for Init to run yet too early for the fade to have left, so both
  // covers can still be seen on below.
  Step(1);  // the level logic's start runs the UI's Init
  for (const game::UIPanel* p : std::initializer_list<const game::UIPanel*>{
           ui->gameOverPanel, ui->hudPanel, ui->mainMenuPanel, ui->pausePanel, ui->runePanel,
           ui->shipPanel, ui->shopPanel, ui->stylePanel, ui->settingsPanel, ui->languagePanel,
           ui->tutorialPanel})
    EXPECT_FALSE(p->gameObject()->activeSelf()) << p->name();
  EXPECT_TRUE(ui->fadePanel->activeSelf());
  EXPECT_TRUE(ui->blackPanel->activeSelf());
  // The fade leaves once the first run is set up.
  Step(kStartUpFrames + 40);
  EXPECT_FALSE(ui->fadePanel->activeSelf());
}

}  // namespace
}  // namespace gametest
