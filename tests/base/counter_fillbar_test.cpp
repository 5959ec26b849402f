/*
 * Checks the counter label that runs towards its value and the fill bar that scales to a share.
 * Both fixtures build the smallest object tree the component needs, with the component added last
 * so that it finds the text, sprite and image already there. The counter tests step frames and
 * compare the shown numbers one by one. The bar tests mostly read the result straight after a
 * call, as only following an object needs a frame.
 */
#include <string>
#include <vector>

#include "BaseFixture.h"
#include "base/effects/BaseCounterLabelUI.h"
#include "base/effects/BaseFillBar2D.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using base::BaseCounterLabelUI;
using base::BaseFillBar2D;

namespace {

class CounterTest : public basetest::BaseFixture {
 protected:
  // The object starts switched off, so each test decides when the label is first shown and can set
  // a count before that.
  CounterTest() {
    engine::GameObject* g = Create("coins", false);
    g->AddComponent<engine::RectTransform>();
    text = g->AddComponent<engine::Text>();
    counter = g->AddComponent<BaseCounterLabelUI>();
  }
  // The shown values frame by frame until the label stops moving (at most n frames).
  std::vector<int> Run(int n) {
    std::vector<int> shown;
    // Stops as soon as the label has caught up, so the length of the result is also the number of
    // frames it took.
    for (int i = 0; i < n && counter->showCount != counter->count; ++i) {
      Step();
      shown.push_back(counter->showCount);
      EXPECT_EQ(text->text, std::to_string(counter->showCount));
    }
    return shown;
  }
  engine::Text* text;
  BaseCounterLabelUI* counter;
};

TEST_F(CounterTest, SnapsWhenShownThenCountsAboutThirtyThreeAFrame) {
  counter->count = 250;
  counter->gameObject()->SetActive(true);
  EXPECT_EQ(counter->text, text) << "found at creation";
  EXPECT_EQ(counter->showCount, 250) << "a freshly shown counter jumps to its value";
  EXPECT_EQ(text->text, "250");

  counter->count = 350;
  // A frame adds about 33.3: 250 gives 283, 316 and 349, and the last step is cut short so as not
  // to pass 350.
  EXPECT_EQ(Run(10), (std::vector<int>{283, 316, 349, 350}));
  counter->count = 300;
  // Downwards 350 - 33.3 = 316.7 shows as 317, so values are rounded, not cut off. The next step
  // would pass 300 and stops on it.
  EXPECT_EQ(Run(10), (std::vector<int>{317, 300}));
  counter->count = -5;
  // The way from 300 to -5 takes about ten frames, so twenty are ample.
  Run(20);
  EXPECT_EQ(text->text, "-5");
}

TEST_F(CounterTest, FollowsItsClockAndNeverStallsOnASlowStep) {
  counter->gameObject()->SetActive(true);
  engine::Time::SetTimeScale(0.0f);
  counter->count = 100;
  Step(3);
  // The shown numbers are 33, 66 and 99. Each frame goes on from the rounded number; carrying the
  // fractions along would give 100.
  EXPECT_EQ(counter->showCount, 99) << "real time by default: counts while paused";

  counter->useScaledTime = true;
  counter->count = 0;
  Step(3);
  EXPECT_EQ(counter->showCount, 99) << "scaled time holds while paused";

  // 10 units a second is a third of a unit a frame; rounding alone would keep it in place.
  engine::Time::SetTimeScale(1.0f);
  counter->useScaledTime = false;
  counter->step = 10;
  counter->count = 96;
  EXPECT_EQ(Run(10), (std::vector<int>{98, 97, 96}));
}

class FillBarTest : public basetest::BaseFixture {
 protected:
  // The fill sits between the whole bar and its art, so scaling it stretches the art but leaves
  // the whole at its own size.
  FillBarTest() {
    whole = Create("bar");
    engine::GameObject* fill = engine.scenes().activeScene().CreateGameObject("fill", whole);
    engine::GameObject* art = engine.scenes().activeScene().CreateGameObject("art", fill);
    sprite = art->AddComponent<engine::SpriteRenderer>();
    image = art->AddComponent<engine::Image>();
    bar = fill->AddComponent<BaseFillBar2D>();
  }
  engine::GameObject* whole;
  engine::SpriteRenderer* sprite;
  engine::Image* image;
  BaseFillBar2D* bar;
};

TEST_F(FillBarTest, PercentScalesTheFillAndIsKeptInRange) {
  EXPECT_EQ(bar->GetParent(), whole);
  EXPECT_EQ(bar->spriteRenderer, sprite);
  EXPECT_EQ(bar->image, image);
  // The last pair comes after both out-of-range ones, to show that a clamped bar still takes an
  // ordinary value.
  const std::pair<float, float> cases[] = {
      {0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {0.5f, 0.5f}};
  for (const auto& [in, out] : cases) {
    bar->SetPercent(in);
    EXPECT_FLOAT_EQ(bar->Percent(), out) << in;
    EXPECT_EQ(bar->transform()->localScale(), glm::vec3(out, 1.0f, 1.0f)) << in;
  }
}

TEST_F(FillBarTest, TheWholeFollowsShowsColoursAndGoes) {
  engine::GameObject* ship = Create("ship");
  ship->transform().SetPosition({2.0f, 3.0f, 0.0f});
  bar->FollowObject(ship, {0.0f, -1.0f});
  Step();
  // The ship at (2, 3) plus the offset (0, -1) gives (2, 2).
  EXPECT_EQ(whole->transform().position(), glm::vec3(2.0f, 2.0f, 0.0f));

  bar->Show(false);
  EXPECT_FALSE(whole->activeSelf());
  // The ship moves while the bar is hidden, and no frame runs before the check, so Show itself has
  // to place the bar.
  ship->transform().SetPosition({5.0f, 3.0f, 0.0f});
  bar->Show(true);
  EXPECT_EQ(whole->transform().position(), glm::vec3(5.0f, 2.0f, 0.0f)) << "placed as it shows";

  bar->SetBarColor({1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(sprite->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(image->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));

  engine::GameObject* hud = Create("hud");
  bar->SetParent(hud);
  // The whole bar is moved under the new parent, not just the fill that carries the component.
  EXPECT_EQ(whole->transform().parent(), &hud->transform());
  bar->Delete();
  // Deleting only queues the object, so it can still be read here.
  EXPECT_TRUE(whole->destroyQueued());

  // A bar without a parent object is its own whole.
  auto* lone = Create("lone")->AddComponent<BaseFillBar2D>();
  EXPECT_EQ(lone->GetParent(), lone->gameObject());
  lone->Show(false);
  EXPECT_FALSE(lone->gameObject()->activeSelf());
}

}  // namespace
