#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "game/background/StageBackground.h"
#include "game/background/StageBackgroundOut.h"

namespace gametest {
namespace {

using engine::SpriteMaskInteraction;
using game::StageBackground;
using game::StageBackgroundOut;

// The backdrops as the play scene has them, driven directly.
class BackgroundTest : public LevelFixture {
 protected:
  void SetUp() override {
    SaveRecord([](game::GlobalData& g) { g.tutorialData.stageMainBarsCompleted = true; });
    StartLevel();
    main = static_cast<StageBackground*>(logic->mainStage->background);
    out = static_cast<StageBackgroundOut*>(logic->mainBackgroundOut);
    // Let the start's reveal and the side stages' hides run out.
    StepSeconds(3.0);
  }
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 30.0 + 0.5)); }
  static bool On(const engine::SpriteRenderer* layer) {
    return layer->gameObject()->activeInHierarchy();
  }
  static std::vector<engine::SpriteRenderer*> Layers(StageBackground* b) {
    return {b->back1, b->back2, b->parallax1, b->parallax2};
  }
  static int AnimState(const engine::Animator* a) { return a->GetInteger("AnimState"); }

  StageBackground* main = nullptr;
  StageBackgroundOut* out = nullptr;
};

TEST_F(BackgroundTest, EachLevelHasItsSpritesAndCameraColourAndLevelsBeyondTheListsUseTheEnds) {
  struct Case {
    int level;
    int entry;
  };
  for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{3, 3}, Case{4, 4}, Case{9, 4}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    match().match_level = c.level;
    main->TransitionBackgroundIn();
    const size_t e = static_cast<size_t>(c.entry);
    EXPECT_EQ(main->back1->sprite.name(), main->back1Sprites[e].name());
    EXPECT_EQ(main->back2->sprite.name(), main->back2Sprites[e].name());
    EXPECT_EQ(main->parallax1->sprite.name(), main->parallax1Sprites[e].name());
    EXPECT_EQ(main->parallax2->sprite.name(), main->parallax2Sprites[e].name());
    EXPECT_EQ(main->cam->backgroundColor, main->backgroundColors[e]);
  }
  // Every stage's lists name a sprite of its own for each of the five levels.
  for (game::StageBase* stage : {static_cast<game::StageBase*>(logic->mainStage),
                                 static_cast<game::StageBase*>(logic->dodgeStage),
                                 static_cast<game::StageBase*>(logic->mirrorStage),
                                 static_cast<game::StageBase*>(logic->circleStage)}) {
    auto* b = static_cast<StageBackground*>(stage->background);
    for (const auto* list : {&b->back1Sprites, &b->parallax1Sprites, &b->parallax2Sprites}) {
      ASSERT_EQ(list->size(), 5u);
      for (const engine::SpriteRef& s : *list) EXPECT_NE(s.get(), nullptr) << s.name();
    }
    EXPECT_EQ(b->backgroundColors.size(), 5u);
  }
}

// One fixed step moves the back tiles by whole hundredths and the parallax by twice as much;
// a step below half a hundredth rounds to nothing, an exact half to the even neighbour.
TEST_F(BackgroundTest, TheScrollMovesInWholeHundredthsAndTheParallaxTwiceAsFar) {
  struct Case {
    float speed;
    float step;
  };
  const std::vector<Case> cases = {{0.2f, 0.0f},    {0.25f, 0.0f},  {0.3f, -0.01f},
                                   {0.75f, -0.02f}, {1.5f, -0.03f}, {-1.5f, 0.03f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    EXPECT_FLOAT_EQ(StageBackground::ScrollStep(0.02f, c.speed, 1.0f), c.step);
  }
  match().match_speedFactor = 1.0f;
  main->TransitionBackgroundIn();
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    main->SetSpeed(c.speed);
    std::vector<float> before;
    for (auto* layer : Layers(main)) before.push_back(layer->transform()->position().y);
    main->FixedUpdate();
    EXPECT_NEAR(main->back1->transform()->position().y - before[0], c.step, 1e-4);
    EXPECT_NEAR(main->back2->transform()->position().y - before[1], c.step, 1e-4);
    EXPECT_NEAR(main->parallax1->transform()->position().y - before[2], 2 * c.step, 1e-4);
    EXPECT_NEAR(main->parallax2->transform()->position().y - before[3], 2 * c.step, 1e-4);
  }
  // Below the screen's bottom a tile comes back two tiles up, less what it overshot.
  EXPECT_FLOAT_EQ(StageBackground::Scrolled(0.02f, -0.05f, 0.0f, 25.6f), 51.2f - 0.03f);
  EXPECT_FLOAT_EQ(StageBackground::Scrolled(0.05f, -0.05f, 0.0f, 25.6f), 0.0f);
}

// The two back tiles scroll by separate float sums, so their shared edge drifts apart by
// rounding; drawn, they must still overlap, or a pixel row between them shows what is behind.
TEST_F(BackgroundTest, TheBackTilesAlwaysMeetOnScreenHoweverLongTheyScroll) {
  struct Span {
    float bottom, top;
  };
  auto drawn = [](engine::SpriteRenderer* tile) {
    engine::RenderList list;
    tile->Collect(list, engine::RenderContext{});
    const auto& v = list.vertices();  // bottom-left, bottom-right, top-right, top-left
    return Span{v.at(0).position.y, v.at(2).position.y};
  };
  // The tiles' own picture: 144 x 256 texels at 10 a unit, hung from its top edge.
  engine::Sprite tile;
  tile.pixelSize = {144.0f, 256.0f};
  tile.pixelsPerUnit = 10.0f;
  tile.pivot = {0.5f, 1.0f};
  for (const float factor : {1.0f, 1.35f, 2.0f}) {
    SCOPED_TRACE("speed factor " + std::to_string(factor));
    match().match_speedFactor = factor;
    main->TransitionBackgroundIn();
    main->SetSpeed(1.5f);
    main->back1->sprite.Set(&tile, "tile");
    main->back2->sprite.Set(&tile, "tile");
    ASSERT_FLOAT_EQ(tile.worldSize().y, main->sizeBack);
    float worstDrift = 0.0f;
    // Ten minutes of fixed steps at 50 a second.
    for (int i = 0; i < 30000; ++i) {
      main->FixedUpdate();
      Span a = drawn(main->back1), b = drawn(main->back2);
      if (a.top > b.top) std::swap(a, b);  // a is the lower tile
      const float yLower = main->back1->transform()->position().y;
      const float yUpper = main->back2->transform()->position().y;
      worstDrift = std::max(worstDrift, std::fabs(std::fabs(yUpper - yLower) - main->sizeBack));
      ASSERT_GE(a.top, b.bottom) << "step " << i << ": a gap between the tiles";
      ASSERT_LT(a.top - b.bottom, 4.0f * StageBackground::kTileBleed) << "step " << i;
    }
    EXPECT_LT(worstDrift, StageBackground::kTileBleed);
  }
}

TEST_F(BackgroundTest, ARevealMasksTheLayersForTwoAndAHalfSecondsThenShowsThemPlainly) {
  auto* dodge = static_cast<StageBackground*>(logic->dodgeStage->background);
  dodge->TransitionBackgroundIn();
  EXPECT_EQ(AnimState(dodge->transitionAnimator), StageBackground::kAnimReveal);
  EXPECT_TRUE(dodge->transitionAnimator->gameObject()->activeInHierarchy());
  for (auto* layer : Layers(dodge)) {
    EXPECT_TRUE(On(layer));
    EXPECT_EQ(layer->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
  }
  StepSeconds(2.4);
  EXPECT_EQ(dodge->back1->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
  StepSeconds(0.2);
  EXPECT_EQ(AnimState(dodge->transitionAnimator), StageBackground::kAnimShown);
  EXPECT_FALSE(dodge->transitionAnimator->gameObject()->activeSelf());
  for (auto* layer : Layers(dodge)) {
    EXPECT_TRUE(On(layer));
    EXPECT_EQ(layer->maskInteraction, SpriteMaskInteraction::None);
  }
}

// The stage base cleans before it starts, so a stage that starts again hides and reveals in
// one go: the reveal must cancel the hide's pending switch-off.
TEST_F(BackgroundTest, ARevealRightAfterAHideCancelsThePendingSwitchOff) {
  main->TransitionBackgroundIn();
  StepSeconds(3.0);
  main->TransitionBackgroundOut();
  EXPECT_EQ(AnimState(main->transitionAnimator), StageBackground::kAnimHide);
  StepSeconds(1.0);
  main->TransitionBackgroundIn();
  StepSeconds(3.0);
  for (auto* layer : Layers(main)) EXPECT_TRUE(On(layer));
  EXPECT_TRUE(main->moving);
  EXPECT_EQ(AnimState(main->transitionAnimator), StageBackground::kAnimShown);

  main->TransitionBackgroundOut();
  StepSeconds(2.6);
  for (auto* layer : Layers(main)) EXPECT_FALSE(On(layer));
  EXPECT_FALSE(main->moving);
  EXPECT_EQ(AnimState(main->transitionAnimator), StageBackground::kAnimHidden);

  // Hiding what is already hidden (every stage is cleaned at a run start) draws no wipe.
  main->TransitionBackgroundOut();
  EXPECT_FALSE(main->transitionAnimator->gameObject()->activeSelf());
  EXPECT_EQ(AnimState(main->transitionAnimator), StageBackground::kAnimHidden);
}

// Static backgrounds and backgrounds without an animator: the hide still ends with the layers
// switched off after 2.5 seconds; without an animator nothing is masked.
TEST_F(BackgroundTest, StaticAndUnanimatedBackgroundsStillHideAfterTwoAndAHalfSeconds) {
  struct Case {
    const char* what;
    bool staticBack;
    bool animator;
  };
  auto* circle = static_cast<StageBackground*>(logic->circleStage->background);
  engine::Animator* animator = circle->transitionAnimator;
  for (const Case& c : {Case{"static", true, true}, Case{"no animator", false, false},
                        Case{"static, no animator", true, false}}) {
    SCOPED_TRACE(c.what);
    circle->staticBack = c.staticBack;
    circle->transitionAnimator = c.animator ? animator : nullptr;
    animator->SetInteger("AnimState", 0);
    circle->TransitionBackgroundIn();
    const float y = circle->back1->transform()->position().y;
    const SpriteMaskInteraction mode =
        c.animator ? SpriteMaskInteraction::VisibleInsideMask : SpriteMaskInteraction::None;
    EXPECT_EQ(circle->back1->maskInteraction, mode);
    if (c.staticBack) {
      EXPECT_FALSE(On(circle->back2));
      EXPECT_FALSE(On(circle->parallax1));
      EXPECT_FALSE(On(circle->parallax2));
    }
    StepSeconds(1.0);
    if (c.staticBack) {
      EXPECT_EQ(circle->back1->transform()->position().y, y);
    } else {
      EXPECT_NE(circle->back1->transform()->position().y, y);
    }
    circle->TransitionBackgroundOut();
    StepSeconds(2.4);
    EXPECT_TRUE(On(circle->back1));
    StepSeconds(0.2);
    EXPECT_FALSE(On(circle->back1));
    if (!c.animator) {
      EXPECT_EQ(AnimState(animator), 0) << "an unused animator is left alone";
    }
  }
}

TEST_F(BackgroundTest, ATimeScaleOfZeroHoldsTheRevealAndTheHide) {
  auto* mirror = static_cast<StageBackground*>(logic->mirrorStage->background);
  mirror->TransitionBackgroundIn();
  main->TransitionBackgroundOut();
  const float y = mirror->back1->transform()->position().y;
  engine::Time::SetTimeScale(0.0f);
  StepSeconds(5.0);
  EXPECT_EQ(mirror->back1->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
  EXPECT_EQ(AnimState(mirror->transitionAnimator), StageBackground::kAnimReveal);
  EXPECT_EQ(mirror->back1->transform()->position().y, y);
  EXPECT_TRUE(On(main->back1));
  engine::Time::SetTimeScale(1.0f);
  StepSeconds(2.6);
  EXPECT_EQ(mirror->back1->maskInteraction, SpriteMaskInteraction::None);
  EXPECT_FALSE(On(main->back1));
}

// The playout copies the main backdrop's look where it stands, keeps scrolling it, and is
// gone 2.5 seconds later.
TEST_F(BackgroundTest, ThePlayoutCarriesOnTheOldLookAndEndsAfterTwoAndAHalfSeconds) {
  match().match_level = 2;
  main->TransitionBackgroundIn();
  StepSeconds(1.0);
  out->SetData();
  EXPECT_EQ(out->back1->sprite.name(), main->back1->sprite.name());
  EXPECT_EQ(out->parallax2->sprite.name(), main->parallax2->sprite.name());
  EXPECT_FLOAT_EQ(out->parallax1->transform()->position().y,
                  main->parallax1->transform()->position().y);
  EXPECT_EQ(AnimState(out->transitionAnimator), StageBackground::kAnimReveal);
  for (auto* layer : {out->back1, out->back2, out->parallax1, out->parallax2}) {
    EXPECT_TRUE(On(layer));
    EXPECT_EQ(layer->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
  }
  const float y = out->back1->transform()->position().y;
  StepSeconds(1.0);
  EXPECT_LT(out->back1->transform()->position().y, y);
  StepSeconds(1.6);
  for (auto* layer : {out->back1, out->back2, out->parallax1, out->parallax2}) {
    EXPECT_FALSE(layer->gameObject()->activeSelf());
    EXPECT_EQ(layer->maskInteraction, SpriteMaskInteraction::None);
  }
  EXPECT_EQ(AnimState(out->transitionAnimator), StageBackground::kAnimHidden);
  EXPECT_FALSE(out->isMoving());
}

// The playout runs when a level ends and when a run above the first level is given up on the
// main stage; not for a restart at the first level.
TEST_F(BackgroundTest, ThePlayoutRunsAtALevelsEndAndAtARestartAboveTheFirstLevel) {
  struct Case {
    const char* what;
    int level;
    bool playout;
  };
  for (const Case& c :
       {Case{"restart at level 0", 0, false}, Case{"restart at level 2", 2, true}}) {
    SCOPED_TRACE(c.what);
    StepSeconds(3.0);
    ASSERT_FALSE(out->back1->gameObject()->activeSelf());
    match().match_level = c.level;
    logic->Init(true, false);
    EXPECT_EQ(out->back1->gameObject()->activeSelf(), c.playout);
  }
  StepSeconds(3.0);
  logic->Init(true, false);
  match().match_subLevel = 3;
  logic->mainStage->NextStage();
  EXPECT_TRUE(out->back1->gameObject()->activeSelf());
  EXPECT_EQ(match().match_level, 1);
  EXPECT_TRUE(main->moving);
}

}  // namespace
}  // namespace gametest
