/*
 * Exercises the UI from layout to drawing and input: how a canvas scales, how rectangles are
 * placed under it, which quads images and text hand to the render list, and which object a touch
 * or the mouse reaches. Most tests build a canvas with the fixture's Make helpers, queue input or
 * a new screen size on the platform, and call Step to run a frame that acts on it. Buttons write
 * their events into a shared journal, whose order the pointer tests compare. On the 1080x1920
 * screen one canvas unit is one pixel and the centre is (540, 960).
 */
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/assets/Assets.h"
#include "engine/assets/TextLayout.h"
#include "engine/core/Objects.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/JsonFields.h"
#include "engine/data/ObjectLoader.h"
#include "engine/input/InputState.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasFill.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIRenderer.h"

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::RenderList;
using engine::TouchPhase;

namespace {

constexpr float kEps = 1e-3f;

// The do/while makes both checks one statement, so the macro can follow an if without braces. Each
// argument is evaluated twice, once for x and once for y, so it should be an expression that may
// be repeated.
#define EXPECT_VEC2_NEAR(a, b, eps)       \
  do {                                    \
    EXPECT_NEAR((a).x, (b).x, eps) << #a; \
    EXPECT_NEAR((a).y, (b).y, eps) << #a; \
  } while (0)

// A failure is reported at a line inside this helper, so the caller passes a text that says which
// case it was.
void ExpectRectNear(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.width, expected.width, kEps) << what;
  EXPECT_NEAR(actual.height, expected.height, kEps) << what;
}

// The pixel rectangle spanned by a RectTransform's world corners (no rotation in play).
Rect WorldRect(RectTransform* rt) {
  // Corner 0 is the bottom left and corner 2 the top right. Once a rectangle is turned these two
  // no longer give its minimum and maximum, so the test with a turned panel looks at single
  // corners instead.
  glm::vec3 c[4];
  rt->GetWorldCorners(c);
  return Rect::MinMax(glm::vec2(c[0]), glm::vec2(c[2]));
}

// The alpha sits in the top byte of the packed colour. Only 256 steps exist, so 0.5 comes back as
// about 0.502, and the tests compare alphas with a tolerance of 0.01.
float Alpha(uint32_t packed) { return static_cast<float>(packed >> 24) / 255.0f; }

// Fixture for the UI tests: helpers that build canvases, rectangles and buttons, and helpers that
// queue input. Queued input has no effect until the next Step, so a test controls which events
// share a frame.
class UITest : public enginetest::EngineFixture {
 protected:
  UITest() : events(engine) {
    // Once the engine registers the UI types itself this is already done.
    if (!catalog.registry().Has("Canvas")) engine::RegisterUIComponents(catalog.registry());
  }

  // The canvas object is a root, and its RectTransform goes on before the Canvas. The sorting
  // order matters only to tests with more than one canvas.
  GameObject* MakeCanvas(int sortingOrder = 0) {
    GameObject* g = Create("Canvas");
    g->AddComponent<RectTransform>();
    g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return g;
  }

  // The size is a delta on the span between the anchors. With both anchors at one point the span
  // is zero and the delta is the size itself; stretched over a parent 400 wide, a delta of -20
  // gives a width of 380.
  RectTransform* MakeRect(const std::string& name, GameObject* parent, glm::vec2 anchorMin,
                          glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position,
                          glm::vec2 size) {
    GameObject* g = Create(name, parent);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
  }

  // A centred rectangle at a canvas offset from the parent's centre.
  RectTransform* MakeBox(const std::string& name, GameObject* parent, glm::vec2 centre,
                         glm::vec2 size) {
    return MakeRect(name, parent, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), centre, size);
  }

  // A button with its own image that writes its events into the journal.
  Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 centre,
                     glm::vec2 size) {
    // The image gives the raycast something to hit; the button then receives the events. The
    // listeners copy the name, because they run long after this call has returned.
    RectTransform* rt = MakeBox(name, parent, centre, size);
    rt->gameObject()->AddComponent<Image>();
    auto* b = rt->gameObject()->AddComponent<Button>();
    b->onPointerDown.AddListener([this, name] { journal.push_back(name + ".down"); });
    b->onPointerUp.AddListener([this, name] { journal.push_back(name + ".up"); });
    b->onClick.AddListener([this, name] { journal.push_back(name + ".click"); });
    return b;
  }

  // The values are captured by copy, since the queued function runs in a later frame. Touches
  // queued before the same Step all arrive in that one frame, in the order queued.
  void Touch(int finger, TouchPhase phase, glm::vec2 at) {
    platform.Queue([=](engine::InputState& in) { in.TouchEvent(finger, phase, at); });
  }
  void Mouse(bool down, glm::vec2 at) {
    platform.Queue([=](engine::InputState& in) {
      // The move comes first so that the button event happens at the new place and not where the
      // pointer was before.
      in.MouseMove(at);
      in.MouseButtonEvent(0, down);
    });
  }
  // Swapping leaves the journal empty, so each comparison sees just the events since the previous
  // call.
  std::vector<std::string> TakeJournal() {
    std::vector<std::string> j;
    j.swap(journal);
    return j;
  }

  // Built from the fixture's engine, which the base class has already constructed by then. Being a
  // member of the derived class it is also destroyed first, before that engine goes.
  engine::EventSystem events;
};

using Journal = std::vector<std::string>;

// --- canvas scaling ----------------------------------------------------------------------------

TEST_F(UITest, CanvasScalesFromTheReferenceResolutionAndCoversTheScreen) {
  struct Case {
    glm::ivec2 screen;
    float match;
    float scale;
  };
  // The two ratios are width / 1080 and height / 1920, and match blends them from the first (0) to
  // the second (1). The blend is of logarithms: 2160x1920 has ratios 2 and 1, and halfway between
  // them lies the square root of 2, where a plain average would give 1.5.
  const Case cases[] = {
      {{1080, 1920}, 0.0f, 1.0f},
      {{540, 960}, 0.0f, 0.5f},
      {{1440, 2560}, 1.0f, 4.0f / 3.0f},
      {{1080, 2400}, 0.0f, 1.0f},             // taller phone, width kept
      {{1080, 2400}, 1.0f, 1.25f},            // taller phone, height kept
      {{2160, 1920}, 0.5f, std::sqrt(2.0f)},  // averaged in log space
      {{720, 1920}, 0.5f, std::sqrt(2.0f / 3.0f)},
  };
  GameObject* canvasObject = MakeCanvas();
  auto* canvas = canvasObject->GetComponent<Canvas>();
  RectTransform* full =
      MakeRect("Full", canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  for (const Case& c : cases) {
    std::string what = std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " +
                       std::to_string(c.match);
    SCOPED_TRACE(what);
    // The new size and match take effect in the Step below, so the scale must be read after it.
    platform.SetScreenSize(c.screen);
    canvas->matchWidthOrHeight = c.match;
    Step();
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
    // The canvas size is the screen divided by the scale: 1080x2400 at scale 1.25 is 864x1920
    // units. The tolerance is wider than kEps because a small error in the scale is multiplied by
    // sizes in the thousands.
    glm::vec2 screen(c.screen);
    EXPECT_VEC2_NEAR(canvas->size(), screen / c.scale, 0.01f);
    EXPECT_VEC2_NEAR(canvas->rectTransform()->rect().size(), screen / c.scale, 0.01f);
    // A stretched child covers the screen in pixels whatever the scale.
    ExpectRectNear(WorldRect(full), Rect(glm::vec2(0.0f), screen), what);
  }
}

// --- layout ------------------------------------------------------------------------------------

TEST_F(UITest, LayoutPlacesRectanglesByAnchorsPivotPositionAndSize) {
  struct Case {
    const char* what;
    // In the "middle band" case the anchors span x from -100 to 100 in the parent, so a delta of 0
    // leaves a width of 200. The height has no span and is the delta, 80.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // Where the pivot lands in the parent: the point between the anchors at the pivot's fraction,
    // plus the anchored position. For "bottom bar" that is -150 + 10 = -140 in y.
    glm::vec2 localPosition;
    // Measured from the rectangle's own pivot, not from the parent. A pivot at the top left
    // therefore gives (0, -80, 200, 80). A negative width is kept as it is: -10 around a central
    // pivot starts at x = 5.
    Rect rect;
  };
  // The parent is 400x300 around its centre: its rect is (-200, -150, 400, 300).
  const Case cases[] = {
      {"centre point",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {100, 50},
       {10, 20},
       {-50, -25, 100, 50}},
      {"bottom-left point", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {-195, -145}, {0, 0, 10, 10}},
      {"top-right point",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -10},
       {50, 20},
       {190, 140},
       {-50, -20, 50, 20}},
      {"full stretch",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {0, 0},
       {0, 0},
       {-200, -150, 400, 300}},
      {"stretch with insets",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {5, 0},
       {-20, -40},
       {5, 0},
       {-190, -130, 380, 260}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 30}, {0, -140}, {-200, 0, 400, 30}},
      {"middle band, pivot top-left",
       {0.25f, 0.5f},
       {0.75f, 0.5f},
       {0, 1},
       {0, 0},
       {0, 80},
       {-100, 0},
       {0, -80, 200, 80}},
      {"negative size",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {-10, 10},
       {0, 0},
       {5, -5, -10, 10}},
  };
  GameObject* canvas = MakeCanvas();
  RectTransform* parent = MakeBox("Parent", canvas, {0, 0}, {400, 300});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* rt = MakeRect(c.what, parent->gameObject(), c.anchorMin, c.anchorMax, c.pivot,
                                 c.anchoredPosition, c.sizeDelta);
    // No frame has run since the rectangle was made, so rect() has to lay it out on demand. It is
    // read first, so that the layout is done before the Transform's position is looked at.
    ExpectRectNear(rt->rect(), c.rect, c.what);
    EXPECT_VEC2_NEAR(glm::vec2(rt->transform()->localPosition()), c.localPosition, kEps);
    EXPECT_VEC2_NEAR(rt->anchoredPosition(), c.anchoredPosition, kEps);
  }
}

TEST_F(UITest, NestedLayoutFollowsScreenAndParentSizeChangesAndTheParentsTurn) {
  GameObject* canvas = MakeCanvas();
  // Inset 100 canvas units on every side, with a 200x100 bar pinned to its top-left corner.
  RectTransform* panel =
      MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-200, -200});
  // The panel's top-left corner is (100, 1820) on the full screen. The bar's pivot sits 10 in and
  // 10 down from it, at (110, 1810), and its height of 100 puts the lower edge at 1710.
  RectTransform* bar =
      MakeRect("Bar", panel->gameObject(), {0, 1}, {0, 1}, {0, 1}, {10, -10}, {200, 100});
  Step();
  ExpectRectNear(WorldRect(panel), Rect(100, 100, 880, 1720), "panel at 1080x1920");
  ExpectRectNear(WorldRect(bar), Rect(110, 1710, 200, 100), "bar at 1080x1920");

  // Half the pixels: the same layout in canvas units, half the size on screen.
  platform.SetScreenSize({540, 960});
  Step();
  ExpectRectNear(WorldRect(panel), Rect(50, 50, 440, 860), "panel at 540x960");
  ExpectRectNear(WorldRect(bar), Rect(55, 855, 100, 50), "bar at 540x960");

  platform.SetScreenSize({1080, 1920});
  // The panel is now 1080 - 400 = 680 wide and still centred, so its left edge moves from 100 to
  // 200 and the bar goes with it to 210.
  panel->SetSizeDelta({-400, -200});
  Step();
  ExpectRectNear(WorldRect(bar), Rect(210, 1710, 200, 100), "bar after the panel narrowed");

  // Turning the panel a quarter turn about its centre (540, 960) swings the bar with it.
  panel->transform()->SetLocalEulerAngles({0, 0, 90});
  Step();
  glm::vec3 c[4];
  // A quarter turn takes an offset (x, y) to (-y, x), so (-330, 850) from the centre becomes
  // (-850, -330).
  bar->GetWorldCorners(c);
  // The bar's top-left corner sat at (210, 1810): 330 left of and 850 above the centre.
  EXPECT_VEC2_NEAR(glm::vec2(c[1]), glm::vec2(540 - 850, 960 - 330), 0.01f);
  glm::vec2 local;
  // After the turn the bar's length runs up the screen and its height runs to the right. Going 50
  // right and 100 up from the corner therefore ends in the middle of the 200x100 bar; a test that
  // ignored the turn would miss it.
  ASSERT_TRUE(bar->ScreenPointToLocalPoint(glm::vec2(540 - 850 + 50, 960 - 330 + 100), local));
  EXPECT_TRUE(bar->rect().Contains(local));
}

// canvas > panel (stretched, inset) > three fixed-size boxes > a label stretched over each.
TEST_F(UITest, LayoutRunsOnlyWhereSomethingChanged) {
  GameObject* canvas = MakeCanvas();
  RectTransform* panel =
      MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100});
  std::vector<RectTransform*> boxes, labels;
  // The boxes have point anchors, so a new panel size moves them but leaves their own size alone.
  // The labels stretch, so they depend on the size of their box.
  for (int i = 0; i < 3; ++i) {
    boxes.push_back(MakeBox("Box", panel->gameObject(), {0, 300.0f * i}, {200, 100}));
    labels.push_back(MakeRect("Label", boxes.back()->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f},
                              {0, 0}, {-10, -10}));
  }
  // The first frames lay out the new rectangles. They have to be over before counting starts, or
  // that work would be charged to the first case.
  Step(2);
  struct ChangeCase {
    const char* what;
    std::function<void()> change;
    uint64_t layouts;  // rectangles laid out anew in the next frame
  };
  // The cases run in this order on the same objects and build on each other, so moving one can
  // change what the later ones count.
  const std::vector<ChangeCase> cases = {
      {"nothing", [] {}, 0},
      {"a tween moves a box's Transform",
       [&] {
         // The move goes through the Transform and not through a RectTransform setter. It changes
         // the offset but no size, so there is nothing to lay out.
         boxes[0]->transform()->SetLocalPosition(boxes[0]->transform()->localPosition() +
                                                 glm::vec3(5, 0, 0));
       },
       0},
      {"a box switched off and on",
       [&] {
         boxes[1]->gameObject()->SetActive(false);
         boxes[1]->gameObject()->SetActive(true);
       },
       0},
      {"a box moved: its label keeps its rect",
       [&] {
         boxes[1]->SetAnchoredPosition({40, 0});
       },
       1},
      {"a box resized: its label follows",
       [&] {
         // Two layouts: the box, and the label stretched over it, whose width and height follow.
         boxes[2]->SetSizeDelta({300, 120});
       },
       2},
      {"the same size again",
       [&] {
         // The setter marks the box even for an equal value, hence one layout. Its rect comes out
         // the same, so the work stops there and the label is not visited.
         boxes[2]->SetSizeDelta({300, 120});
       },
       1},
      {"the panel resized: the boxes keep their rects",
       [&] {
         // Four layouts: the panel and its three boxes, which have to be placed again in the new
         // parent size. The boxes come out with the same rects, so their labels are left alone.
         panel->SetSizeDelta({-200, -100});
       },
       4},
      {"a screen of the same shape: the canvas rescales, its units stay",
       [&] {
         // The scale drops from 1 to 0.5, but the canvas is still 1080x1920 units. The canvas
         // itself is laid out and everything below it keeps its numbers.
         platform.SetScreenSize({540, 960});
       },
       1},
      {"a taller screen: the canvas grows",
       [&] {
         // Five layouts: the canvas, now 2160 units high, the stretched panel and the three boxes.
         // The labels are spared again.
         platform.SetScreenSize({540, 1080});
       },
       5},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // The counter is shared by all rectangles and keeps growing, so only differences mean
    // anything. It is read after the change, so layouts done inside the change itself are not
    // counted.
    const uint64_t before = RectTransform::layoutCount();
    Step();
    EXPECT_EQ(RectTransform::layoutCount() - before, c.layouts);
    // and nothing more in the frame after
    const uint64_t settled = RectTransform::layoutCount();
    Step();
    EXPECT_EQ(RectTransform::layoutCount(), settled);
  }
  // Where the pass went, the results are those of the rule.
  // At 540x1080 a canvas unit is half a pixel and the canvas 1080x2160 units.
  ExpectRectNear(WorldRect(panel), Rect(50, 25, 440, 1030), "panel");
  // The last box is 300x120 units, 600 above the centre, so its middle is at (270, 540 + 300)
  // pixels. The label is 10 units smaller each way, 290x110, which is 145x55 pixels.
  ExpectRectNear(WorldRect(labels[2]), Rect(197.5f, 812.5f, 145, 55), "last label");
}

// Every change the layout reacts to, in a random order, against a fresh layout of a copy.
TEST_F(UITest, IncrementalLayoutMatchesAFreshLayoutAfterAnySequenceOfChanges) {
  GameObject* canvas = MakeCanvas();
  std::vector<RectTransform*> rects;
  // A fixed seed repeats the same run for a given build, so a failing round can be found again by
  // its number.
  std::mt19937 random(11);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  // Rectangles are added to the list but never removed or destroyed, so each pointer in it stays
  // valid for the whole test.
  auto any = [&] { return rects[pick(rects.size())]; };
  auto value = [&](float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(random() % 1000) / 1000.0f;
  };
  auto point = [&](float lo, float hi) { return glm::vec2(value(lo, hi), value(lo, hi)); };
  // The lower anchor is drawn from 0 to 0.5 and the upper one from 0.5 to 1, here and in the
  // changes below, so the anchors never cross. Negative size deltas are allowed on purpose of the
  // range, which starts at -40.
  auto add = [&](GameObject* parent) {
    rects.push_back(MakeRect("R", parent, point(0, 0.5f), point(0.5f, 1), point(0, 1),
                             point(-50, 50), point(-40, 200)));
  };
  // The first rectangle hangs from the canvas and the others from a randomly chosen earlier one,
  // which gives a tree of uneven depth.
  for (int i = 0; i < 6; ++i) add(i == 0 ? canvas : any()->gameObject());
  // An object without a rectangle in between: what lies below it lays out on its own.
  GameObject* plain = Create("Plain", rects[1]->gameObject());
  add(plain);
  Step();
  // Each entry makes one change and picks its own target. A round may hit the same rectangle
  // several times or change a parent and its child together, which is where an incremental pass
  // could skip something.
  const std::vector<std::function<void()>> changes = {
      [&] { any()->SetSizeDelta(point(-60, 260)); },
      [&] { any()->SetAnchoredPosition(point(-90, 90)); },
      [&] { any()->SetAnchorMin(point(0, 0.5f)); },
      [&] { any()->SetAnchorMax(point(0.5f, 1)); },
      [&] { any()->SetPivot(point(0, 1)); },
      [&] { any()->SetOffsetMin(point(-20, 20)); },
      [&] { any()->SetOffsetMax(point(-20, 20)); },
      [&] { any()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, value(10, 300)); },
      [&] { add(any()->gameObject()); },
      [&] {
        RectTransform* r = any();
        RectTransform* to = any();
        // A rectangle must not be moved under one of its own descendants, as that would close a
        // loop; such a draw simply does nothing.
        if (!to->transform()->IsChildOf(r->transform()))
          r->transform()->SetParent(to->transform(), false);
      },
      [&] { any()->gameObject()->SetActive(random() % 2 == 0); },
      [&] {
        // The sizes differ in shape as well as in scale, so some switches change the canvas size
        // in units and others, like 540x960 to 1080x1920, change the scale alone.
        glm::ivec2 sizes[] = {{540, 960}, {1080, 1920}, {720, 1600}, {900, 1200}};
        platform.SetScreenSize(sizes[pick(4)]);
      },
      [&] {
        // Reading a rect mid-frame lays it out there and then.
        (void)any()->rect();
      },
  };
  struct Laid {
    Rect rect;
    glm::vec2 position;
  };
  auto snapshot = [](GameObject* root) {
    std::vector<RectTransform*> all;
    // The true also collects rectangles on inactive objects. Without it a rectangle that was
    // switched off would escape the comparison.
    root->GetComponentsInChildren(all, true);
    std::vector<Laid> out;
    // laidOutRect() is read here because rect() lays out on demand, which would repair the very
    // omissions this test looks for.
    for (RectTransform* r : all)
      out.push_back({r->laidOutRect(), glm::vec2(r->transform()->localPosition())});
    return out;
  };
  // One to three changes go into each of 90 rounds, and each third round is compared. The
  // uncompared rounds let leftovers of several passes add up before the 30 comparisons.
  for (int round = 1; round <= 90; ++round) {
    for (int k = 0, n = 1 + static_cast<int>(pick(3)); k < n; ++k) changes[pick(changes.size())]();
    Step();
    if (round % 3 != 0) continue;
    // What the frame's pass left, against a copy whose rectangles are all new, so that its
    // first pass is a full one (and, once made, the original's next pass too).
    const std::vector<Laid> incremental = snapshot(canvas);
    // The snapshot above must be taken before this call, since the copy also makes the original's
    // next pass a full one and would wipe out any difference.
    GameObject* copy = engine::Instantiate(canvas);
    Step();
    const std::vector<Laid> full = snapshot(copy);
    // The two lists are matched by index, which works because the copy has the same hierarchy.
    // With unequal lengths the loop below would run past the end of one, so the test stops here.
    ASSERT_EQ(incremental.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", rect " << i);
      ExpectRectNear(incremental[i].rect, full[i].rect, "rect");
      EXPECT_VEC2_NEAR(incremental[i].position, full[i].position, kEps);
    }
    // The copy has to go before the next round, so that it takes no part in the passes tested
    // there.
    engine::Destroy(copy);
    Step();
  }
}

TEST_F(UITest, SettersKeepTheRectConsistentAndTransformMovesBecomeAnchoredMoves) {
  GameObject* canvas = MakeCanvas();
  RectTransform* parent = MakeBox("Parent", canvas, {0, 0}, {400, 300});
  RectTransform* rt =
      MakeRect("Child", parent->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

  // The offsets are distances from the anchored corners. In a 400x300 parent the lower corner goes
  // to (-200 + 10, -150 + 20) = (-190, -130), and the size becomes 400 - 10 - 30 by 300 - 20 - 40,
  // which is 360x240.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  Rect r = rt->rect();
  // The rect is measured from the pivot, so adding the local position gives the corner in the
  // parent's space.
  glm::vec2 lower = glm::vec2(rt->transform()->localPosition()) + r.min();
  EXPECT_VEC2_NEAR(lower, glm::vec2(-190, -130), kEps);
  EXPECT_VEC2_NEAR(r.size(), glm::vec2(360, 240), kEps);
  EXPECT_VEC2_NEAR(rt->offsetMin(), glm::vec2(10, 20), kEps);
  EXPECT_VEC2_NEAR(rt->offsetMax(), glm::vec2(-30, -40), kEps);

  // The anchors still span the parent's 400 units, so a width of 300 has to be stored as a delta
  // of -100.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_NEAR(rt->rect().width, 300, kEps);
  EXPECT_NEAR(rt->sizeDelta().x, -100, kEps);

  // A tween moving the Transform moves the rectangle for good: a later layout keeps the offset.
  glm::vec2 before = rt->anchoredPosition();
  rt->transform()->SetLocalPosition(rt->transform()->localPosition() + glm::vec3(25, 0, 3));
  EXPECT_VEC2_NEAR(rt->anchoredPosition(), before + glm::vec2(25, 0), kEps);
  // The parent's new size forces a real layout. It must start from the moved offset, and the width
  // follows as 500 - 100 = 400.
  parent->SetSizeDelta({500, 300});
  Step();
  EXPECT_VEC2_NEAR(rt->anchoredPosition(), before + glm::vec2(25, 0), kEps);
  EXPECT_NEAR(rt->rect().width, 400, kEps);
  EXPECT_NEAR(rt->transform()->localPosition().z, 3.0f, kEps) << "layout leaves z alone";
  // Setting the position outright replaces the tween's offset.
  rt->SetAnchoredPosition({0, 0});
  Step();
  EXPECT_VEC2_NEAR(rt->anchoredPosition(), glm::vec2(0, 0), kEps);
}

TEST_F(UITest, SafeAreaInCanvasUnitsFitsAPanelToTheSafePixels) {
  // A notch above and a home bar below, on a half-size screen (scale 0.5).
  platform.SetScreenSize({540, 960});
  platform.SetSafeArea({0, 20, 540, 900});
  GameObject* canvasObject = MakeCanvas();
  auto* canvas = canvasObject->GetComponent<Canvas>();
  ExpectRectNear(engine::Screen::safeArea(), Rect(0, 20, 540, 900), "screen safe area");
  // Pixels divided by the scale of 0.5 give units: 20 pixels at the bottom are 40 units, and 900
  // pixels of height are 1800 units.
  Rect safe = canvas->safeArea();
  ExpectRectNear(safe, Rect(0, 40, 1080, 1800), "safe area in canvas units");

  // The recipe from Canvas.h: offsets of a fully stretched child.
  RectTransform* byOffsets =
      MakeRect("Offsets", canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  byOffsets->SetOffsetMin(safe.min());
  // The upper offset counts from the canvas's top-right corner, so the canvas size is subtracted:
  // (1080, 1840) - (1080, 1920) = (0, -80).
  byOffsets->SetOffsetMax(safe.max() - canvas->size());
  // And by anchors, which needs no units.
  glm::vec2 screen(engine::Screen::size());
  Rect px = engine::Screen::safeArea();
  // Anchors are fractions of the parent. A pixel divided by the screen size is the same fraction
  // of the canvas, here 20 / 960 and 920 / 960 in height, so the scale drops out.
  RectTransform* byAnchors = MakeRect("Anchors", canvasObject, px.min() / screen, px.max() / screen,
                                      {0.5f, 0.5f}, {0, 0}, {0, 0});
  Step();
  ExpectRectNear(WorldRect(byOffsets), px, "fitted by offsets");
  ExpectRectNear(WorldRect(byAnchors), px, "fitted by anchors");
}

TEST_F(UITest, ACanvasFillCoversTheScreenFromInsideAFittedAndScaledParent) {
  platform.SetScreenSize({540, 960});
  GameObject* canvasObject = MakeCanvas();
  // A wrapper on the safe area, scaled down, and a panel inside it.
  RectTransform* wrapper =
      MakeRect("Wrapper", canvasObject, {0, 0}, {0, 0}, {0, 0}, {0, 40}, {1150, 1920});
  wrapper->transform()->SetLocalScale({0.9f, 0.9f, 1.0f});
  RectTransform* panel =
      MakeRect("Panel", wrapper->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* shade =
      MakeRect("Shade", panel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Stretched anchors alone would leave the shade at the size of the scaled wrapper: 1150 * 0.9 *
  // 0.5 = 517.5 pixels wide and starting 20 pixels up. The CanvasFill has to make up for the
  // wrapper's offset and scale.
  shade->gameObject()->AddComponent<engine::CanvasFill>();
  Step(2);
  ExpectRectNear(WorldRect(shade), Rect(0, 0, 540, 960), "before a resize");
  platform.SetScreenSize({810, 1080});
  // The screen and the wrapper's scale change together, so the fill has to be worked out anew from
  // both.
  wrapper->transform()->SetLocalScale({0.75f, 0.75f, 1.0f});
  Step(2);
  ExpectRectNear(WorldRect(shade), Rect(0, 0, 810, 1080), "after a resize");
}

// --- images ------------------------------------------------------------------------------------

TEST_F(UITest, FilledImagesCutGeometryAndUvTogether) {
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    bool drawn;
    glm::vec2 min, max;
    // In the order left, top, right, bottom. Here v grows downwards while y in the rectangle grows
    // upwards.
    glm::vec4 uv;
  };
  // A 100x50 rectangle around its pivot, showing the atlas part u 0.2..0.6, v 0.1 (top)..0.5.
  using M = Image::FillMethod;
  // A quarter from the left keeps x from -50 to -25 and u from 0.2 to 0.2 + 0.4 * 0.25 = 0.3. A
  // quarter from the top keeps y from 12.5 to 25 and v from 0.1 to 0.2. Amounts are held to 0..1,
  // so 1.5 draws the whole image and -1 nothing.
  const Case cases[] = {
      {M::Horizontal, Image::Left, 1.0f, true, {-50, -25}, {50, 25}, {0.2f, 0.1f, 0.6f, 0.5f}},
      {M::Horizontal, Image::Left, 0.25f, true, {-50, -25}, {-25, 25}, {0.2f, 0.1f, 0.3f, 0.5f}},
      {M::Horizontal, Image::Left, 0.5f, true, {-50, -25}, {0, 25}, {0.2f, 0.1f, 0.4f, 0.5f}},
      {M::Horizontal, Image::Right, 0.25f, true, {25, -25}, {50, 25}, {0.5f, 0.1f, 0.6f, 0.5f}},
      {M::Horizontal, Image::Right, 0.75f, true, {-25, -25}, {50, 25}, {0.3f, 0.1f, 0.6f, 0.5f}},
      {M::Horizontal, Image::Left, 1.5f, true, {-50, -25}, {50, 25}, {0.2f, 0.1f, 0.6f, 0.5f}},
      {M::Horizontal, Image::Left, 0.0f, false, {}, {}, {}},
      {M::Horizontal, Image::Right, -1.0f, false, {}, {}, {}},
      {M::Vertical, Image::Bottom, 0.5f, true, {-50, -25}, {50, 0}, {0.2f, 0.3f, 0.6f, 0.5f}},
      {M::Vertical, Image::Top, 0.25f, true, {-50, 12.5f}, {50, 25}, {0.2f, 0.1f, 0.6f, 0.2f}},
  };
  engine::Texture atlas;
  engine::Sprite sprite;
  sprite.texture = &atlas;
  sprite.uv = {0.2f, 0.1f, 0.6f, 0.5f};
  sprite.pixelSize = {40, 40};
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = MakeBox("Bar", canvas, {0, 0}, {100, 50});
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->sprite.Set(&sprite, "bar");
  image->type = Image::Type::Filled;
  for (const Case& c : cases) {
    std::string what = std::string(c.method == M::Horizontal ? "horizontal" : "vertical") +
                       " origin " + std::to_string(c.origin) + " amount " +
                       std::to_string(c.amount);
    SCOPED_TRACE(what);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    glm::vec2 min, max;
    glm::vec4 uv;
    // The result says whether there is a quad at all. For an empty fill the outputs are not looked
    // at, hence the continue below.
    ASSERT_EQ(image->ComputeQuad(rt->rect(), min, max, uv), c.drawn) << what;
    if (!c.drawn) continue;
    EXPECT_VEC2_NEAR(min, c.min, kEps);
    EXPECT_VEC2_NEAR(max, c.max, kEps);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(uv[i], c.uv[i], 1e-5f) << what << " uv " << i;
  }

  // What reaches the render list: corners in screen pixels with matching uvs, and no quad at all
  // for an empty fill.
  engine::NullRenderer renderer;
  engine::RenderSystem render(engine, &renderer);
  // The collector is what fills the UI list, so it must be set before BuildUIList is called.
  render.SetUICollector(engine::CollectUIPass);
  image->fillMethod = M::Horizontal;
  image->fillOrigin = Image::Right;
  image->fillAmount = 0.25f;
  const RenderList& list = render.BuildUIList();
  ASSERT_EQ(list.vertices().size(), 4u);
  const auto& v = list.vertices();
  EXPECT_VEC2_NEAR(glm::vec2(v[0].position), glm::vec2(540 + 25, 960 - 25), kEps);  // bottom-left
  EXPECT_VEC2_NEAR(glm::vec2(v[2].position), glm::vec2(540 + 50, 960 + 25), kEps);  // top-right
  // The bottom-left vertex takes the larger v, 0.5, because v counts from the top of the atlas.
  EXPECT_VEC2_NEAR(v[0].uv, glm::vec2(0.5f, 0.5f), 1e-5f);
  EXPECT_VEC2_NEAR(v[2].uv, glm::vec2(0.6f, 0.1f), 1e-5f);
  EXPECT_EQ(list.commands()[0].texture, &atlas);
  image->fillAmount = 0.0f;
  EXPECT_TRUE(render.BuildUIList().vertices().empty());
}

TEST_F(UITest, PreserveAspectFitsTheSpriteByThePivot) {
  engine::Sprite wide;
  wide.pixelSize = {200, 100};
  GameObject* canvas = MakeCanvas();
  RectTransform* rt =
      MakeRect("Icon", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.0f}, {0, 0}, {100, 100});
  auto* image = rt->gameObject()->AddComponent<Image>();
  image->sprite.Set(&wide, "wide");
  image->preserveAspect = true;
  glm::vec2 min, max;
  glm::vec4 uv;
  // A 2:1 sprite in a 100x100 rectangle keeps the full width and needs half the height. The pivot
  // decides where the spare 50 units go.
  ASSERT_TRUE(image->ComputeQuad(rt->rect(), min, max, uv));
  // Too tall for the sprite: the height shrinks to 50 and sits on the pivot's bottom edge.
  EXPECT_VEC2_NEAR(min, glm::vec2(-50, 0), kEps);
  EXPECT_VEC2_NEAR(max, glm::vec2(50, 50), kEps);
}

// --- drawing order and canvas groups -----------------------------------------------------------

TEST_F(UITest, CanvasGroupsCombineDownTheHierarchy) {
  struct Group {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    // Stands for the component being switched off, not for its object being inactive.
    bool enabled = true;
  };
  struct Case {
    const char* what;
    std::vector<Group> chain;  // outermost first; the last one sits on the object asked about
    float alpha;
    bool interactable;
    bool blocksRaycasts;
  };
  // Alphas multiply down the chain, while one false flag is enough to switch interaction or
  // blocking off. A group that ignores its parents cuts off what is above it: with 0.1, 0.8 and
  // 0.5 the result is 0.8 * 0.5 = 0.4. Each alpha is clamped before multiplying, so 2.0 and 0.5
  // give 0.5 and not 1.
  const Case cases[] = {
      {"no groups", {}, 1.0f, true, true},
      {"alphas multiply", {{0.5f}, {0.5f}}, 0.25f, true, true},
      {"one non-interactable above", {{0.5f, false}, {0.8f}}, 0.4f, false, true},
      {"a pass-through group above", {{1.0f, true, false}, {}}, 1.0f, true, false},
      {"ignoring parents starts afresh",
       {{0.5f, false, false}, {0.8f, true, true, true}},
       0.8f,
       true,
       true},
      {"groups below an ignoring one still count",
       {{0.1f}, {0.8f, true, true, true}, {0.5f, false}},
       0.4f,
       false,
       true},
      {"disabled groups count for nothing", {{0.5f, false, false, false, false}}, 1.0f, true, true},
      {"alpha stays within 0..1", {{2.0f}, {0.5f}}, 0.5f, true, true},
  };
  for (const Case& c : cases) {
    GameObject* parent = nullptr;
    GameObject* leaf = Create("Leaf");
    for (const Group& g : c.chain) {
      // Each level becomes the parent of the next one, so the first entry of the chain ends up
      // outermost.
      leaf = Create("Level", parent);
      auto* group = leaf->AddComponent<CanvasGroup>();
      group->alpha = g.alpha;
      group->interactable = g.interactable;
      group->blocksRaycasts = g.blocksRaycasts;
      group->ignoreParentGroups = g.ignoreParentGroups;
      group->SetEnabled(g.enabled);
      parent = leaf;
    }
    // The object asked about has no group of its own, so the answers come entirely from its
    // ancestors. With an empty chain it has no parent at all.
    GameObject* object = Create("Object", parent);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(object), c.alpha, 1e-6f) << c.what;
    EXPECT_EQ(CanvasGroup::GroupsAllowInteraction(object), c.interactable) << c.what;
    EXPECT_EQ(CanvasGroup::GroupsBlockRaycasts(object), c.blocksRaycasts) << c.what;
  }
}

TEST_F(UITest, GraphicsDrawByCanvasOrderThenHierarchyWithGroupAlpha) {
  engine::NullRenderer renderer;
  engine::RenderSystem render(engine, &renderer);
  render.SetUICollector(engine::CollectUIPass);

  // Drawn order is told apart by colour: red channel = index / 10.
  auto makeImage = [&](GameObject* parent, int index) {
    RectTransform* rt = MakeBox("Image" + std::to_string(index), parent, {0, 0}, {10, 10});
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->color = glm::vec4(index / 10.0f, 0, 0, 1);
    return image;
  };
  // The higher canvas is created first, so drawing in order of creation would give the wrong
  // sequence.
  GameObject* top = MakeCanvas(5);
  GameObject* bottom = MakeCanvas(1);
  Image* topFirst = makeImage(top, 4);
  makeImage(topFirst->gameObject(), 5);  // a child draws after its parent...
  makeImage(top, 6);                     // ...and before its parent's next sibling
  Image* faded = makeImage(bottom, 1);
  faded->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
  makeImage(faded->gameObject(), 2)->color.a = 0.5f;
  // Image 9 has its component disabled, 8 sits on an inactive object and 7 below a group with
  // alpha 0. None of them may leave a command, which brings the nine images down by three kinds of
  // hiding to the five expected.
  makeImage(bottom, 9)->SetEnabled(false);
  makeImage(bottom, 8)->gameObject()->SetActive(false);
  GameObject* hiddenParent = Create("Hidden", bottom);
  hiddenParent->AddComponent<RectTransform>();
  hiddenParent->AddComponent<CanvasGroup>()->alpha = 0.0f;
  makeImage(hiddenParent, 7);

  const RenderList& list = render.BuildUIList();
  const auto& v = list.vertices();
  ASSERT_EQ(list.commands().size(), 5u);
  std::vector<int> order;
  std::vector<float> alphas;
  for (size_t k = 0; k < list.commands().size(); ++k) {
    // Every command is one quad of six indices; the sorted indices are in draw order.
    uint32_t c = v[list.sortedIndices()[k * 6]].color;
    float a = Alpha(c);
    // The packed red is already multiplied by the alpha, so it is divided out again. For index 1
    // at alpha 0.5 the byte is about 13: 13 / 255 / 0.502 * 10 is 1.02, and rounding gives 1.
    order.push_back(static_cast<int>(std::lround((c & 0xFFu) / 255.0f / a * 10.0f)));
    alphas.push_back(a);
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 5, 6}));
  EXPECT_NEAR(alphas[0], 0.5f, 0.01f);
  EXPECT_NEAR(alphas[1], 0.25f, 0.01f) << "the group's alpha times the child's own";
  EXPECT_NEAR(alphas[2], 1.0f, 0.01f);
  EXPECT_EQ(render.uiViewProjection(), engine::RenderSystem::CanvasProjection({1080, 1920}));
}

// --- text --------------------------------------------------------------------------------------

TEST_F(UITest, TextLaysOutInItsRectAndFollowsItsWidth) {
  engine::Assets assets;
  // The fonts are loaded before the first layout, because neither the Text component nor
  // LayoutText is handed any.
  assets.LoadFonts({"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
  engine::NullRenderer renderer;
  engine::RenderSystem render(engine, &renderer);
  render.SetUICollector(engine::CollectUIPass);

  GameObject* canvas = MakeCanvas();
  RectTransform* rt = MakeRect("Label", canvas, {0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 400});
  auto* text = rt->gameObject()->AddComponent<engine::Text>();
  text->text = "the quick brown fox jumps over the lazy dog";
  text->fontSize = 40;
  Step();
  int narrowLines = text->layout().lineCount;
  EXPECT_GT(narrowLines, 1);

  // The quads are the layout's, moved to the rectangle's corner on screen (100, 200).
  engine::TextLayoutSettings s;
  // These settings must mirror the component's font size and rectangle; the rest stays at its
  // defaults on both sides. A difference would shift the glyphs or break the lines elsewhere.
  s.fontSize = 40;
  s.boxSize = {300, 400};
  engine::TextLayoutResult expected;
  engine::LayoutText(text->text, s, expected);
  std::vector<engine::GlyphQuad> drawn;
  // Glyphs without a texture leave no quad, so they are dropped here to keep the two lists in
  // step.
  for (const engine::GlyphQuad& g : expected.glyphs)
    if (g.texture) drawn.push_back(g);
  const RenderList& list = render.BuildUIList();
  ASSERT_EQ(list.vertices().size(), drawn.size() * 4);
  for (size_t i = 0; i < drawn.size(); ++i) {
    // The label's pivot and anchors are at the lower-left corner and the scale is 1, so a glyph's
    // place on screen is simply its layout position plus (100, 200).
    EXPECT_VEC2_NEAR(glm::vec2(list.vertices()[i * 4].position), glm::vec2(100, 200) + drawn[i].min,
                     kEps);
    EXPECT_VEC2_NEAR(glm::vec2(list.vertices()[i * 4 + 2].position),
                     glm::vec2(100, 200) + drawn[i].max, kEps);
    EXPECT_EQ(list.commands()[i].texture, drawn[i].texture);
  }

  // A wider rectangle lays out again with fewer lines; overflow keeps one line.
  rt->SetSizeDelta({1000, 400});
  // No Step comes between the change and this read, so layout() itself has to notice the new
  // width.
  EXPECT_LT(text->layout().lineCount, narrowLines);
  rt->SetSizeDelta({300, 400});
  text->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  EXPECT_EQ(text->layout().lineCount, 1);
  // Without wrapping the single line runs on past the 300 units of the rectangle, and the extent
  // reports the full length.
  EXPECT_GT(text->layout().extent.x, 300.0f);
}

// --- pointer routing ---------------------------------------------------------------------------

TEST_F(UITest, TwoFingersHoldTwoButtonsAtOnce) {
  GameObject* canvas = MakeCanvas();
  Button* left = MakeButton("L", canvas, {-300, -700}, {300, 300});
  Button* right = MakeButton("R", canvas, {300, -700}, {300, 300});
  // Canvas offsets turned into pixels: 540 - 300 = 240 and 960 - 700 = 260 for the left button,
  // 540 + 300 = 840 for the right one.
  const glm::vec2 onLeft(240, 260), onRight(840, 260);

  Touch(0, TouchPhase::Began, onLeft);
  Step();
  Touch(1, TouchPhase::Began, onRight);
  // Several frames pass with both fingers down. The journal below must still hold one down event
  // for each button.
  Step(3);
  EXPECT_TRUE(left->isPressed());
  EXPECT_TRUE(right->isPressed());
  EXPECT_EQ(events.PressedObject(0), left->gameObject());
  EXPECT_EQ(events.PressedObject(1), right->gameObject());
  EXPECT_EQ(TakeJournal(), (Journal{"L.down", "R.down"}));

  Touch(0, TouchPhase::Ended, onLeft);
  Step();
  EXPECT_EQ(TakeJournal(), (Journal{"L.up", "L.click"}));
  EXPECT_TRUE(right->isPressed()) << "letting go of one button leaves the other held";
  Touch(1, TouchPhase::Ended, onRight);
  Step();
  EXPECT_EQ(TakeJournal(), (Journal{"R.up", "R.click"}));
  EXPECT_FALSE(right->isPressed());
}

TEST_F(UITest, ReleaseDecidesTheClick) {
  // A local type called Step would hide the fixture's Step(), which the loop below calls.
  struct Step_ {
    TouchPhase phase;
    glm::vec2 at;
  };
  struct Case {
    const char* what;
    std::vector<Step_> steps;  // one frame each
    Journal expected;
  };
  // The button covers 100 pixels each way from the centre, so the point 360 below it is outside.
  // The other button's centre is at 960 - 660 = 300.
  const glm::vec2 on(540, 960), off(540, 600), onOther(540, 300), nothing(50, 50);
  // The button that took the press gets the up wherever the finger is let go. The click follows
  // only if the release is over that same button and the touch was not cancelled. Leaving it in
  // between does no harm.
  const Case cases[] = {
      {"tap", {{TouchPhase::Began, on}, {TouchPhase::Ended, on}}, {"B.down", "B.up", "B.click"}},
      {"slide off and let go outside",
       {{TouchPhase::Began, on}, {TouchPhase::Moved, off}, {TouchPhase::Ended, off}},
       {"B.down", "B.up"}},
      {"slide off and back",
       {{TouchPhase::Began, on}, {TouchPhase::Moved, off}, {TouchPhase::Ended, on}},
       {"B.down", "B.up", "B.click"}},
      {"let go over another button",
       {{TouchPhase::Began, on}, {TouchPhase::Ended, onOther}},
       {"B.down", "B.up"}},
      {"cancelled over the button",
       {{TouchPhase::Began, on}, {TouchPhase::Canceled, on}},
       {"B.down", "B.up"}},
      {"pressed outside, let go on it",
       {{TouchPhase::Began, nothing}, {TouchPhase::Ended, on}},
       {}},
  };
  GameObject* canvas = MakeCanvas();
  MakeButton("B", canvas, {0, 0}, {200, 200});
  Button* other = MakeButton("O", canvas, {0, -660}, {200, 200});
  // The other button must still catch the pointer, but its events would mix with those of the
  // button under test, so it is silenced.
  other->onPointerDown.RemoveAllListeners();
  other->onPointerUp.RemoveAllListeners();
  other->onClick.RemoveAllListeners();
  for (const Case& c : cases) {
    for (const Step_& s : c.steps) {
      // The same finger number serves all cases. Each case ends or cancels its touch, so the next
      // one starts with nothing held.
      Touch(3, s.phase, s.at);
      Step();
    }
    EXPECT_EQ(TakeJournal(), c.expected) << c.what;
  }

  // Began and ended between two frames still presses and clicks, as does a mouse click.
  Touch(4, TouchPhase::Began, on);
  Touch(4, TouchPhase::Ended, on);
  Step();
  EXPECT_EQ(TakeJournal(), (Journal{"B.down", "B.up", "B.click"})) << "tap within a frame";
  // The first mouse press is let go off the button and gives down and up without a click. The
  // second is pressed and let go within one frame and gives all three.
  Mouse(true, on);
  Step();
  Mouse(false, off);
  Step();
  Mouse(true, on);
  Mouse(false, on);
  Step();
  EXPECT_EQ(TakeJournal(), (Journal{"B.down", "B.up", "B.down", "B.up", "B.click"})) << "mouse";
}

TEST_F(UITest, TopmostRaycastTargetWins) {
  GameObject* low = MakeCanvas(0);
  GameObject* high = MakeCanvas(3);
  Button* under = MakeButton("Under", low, {0, 0}, {400, 400});
  Button* sibling = MakeButton("Sibling", low, {0, 0}, {200, 200});  // later sibling: on top
  Button* overlay = MakeButton("Overlay", high, {150, 0}, {200, 200});
  // In pixels Under spans x from 340 to 740, Sibling 440 to 640 and Overlay 590 to 790. The point
  // at 700 is thus shared by Under and Overlay, and the edge point lies 150 above the centre,
  // where only Under reaches.
  const glm::vec2 centre(540, 960), rightSide(700, 960), edge(540 + 150, 960 + 150);

  EXPECT_EQ(events.Raycast(centre)->gameObject(), sibling->gameObject());
  EXPECT_EQ(events.Raycast(edge)->gameObject(), under->gameObject());
  EXPECT_EQ(events.Raycast(rightSide)->gameObject(), overlay->gameObject())
      << "a higher canvas beats hierarchy";
  EXPECT_EQ(events.Raycast({10, 10}), nullptr);

  // A label inside a button is hit but the press goes up to the button.
  RectTransform* label = MakeBox("Label", sibling->gameObject(), {0, 0}, {50, 50});
  label->gameObject()->AddComponent<Image>();
  // The label has an image but no button. As a child of Sibling it is drawn later and so is the
  // first thing hit.
  EXPECT_EQ(events.Raycast(centre)->gameObject(), label->gameObject());
  Touch(0, TouchPhase::Began, centre);
  Touch(0, TouchPhase::Ended, centre);
  Step();
  EXPECT_EQ(TakeJournal(), (Journal{"Sibling.down", "Sibling.up", "Sibling.click"}));

  // Targets that let pointers through: no raycastTarget, a non-blocking group, an inactive object.
  sibling->GetComponent<Image>()->raycastTarget = false;
  label->GetComponent<Image>()->raycastTarget = false;
  // With the label and Sibling both letting pointers through, the search goes on to the lower
  // button instead of stopping at nothing.
  EXPECT_EQ(events.Raycast(centre)->gameObject(), under->gameObject());
  overlay->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(events.Raycast(rightSide)->gameObject(), under->gameObject());
  under->gameObject()->SetActive(false);
  EXPECT_EQ(events.Raycast(centre), nullptr);
}

TEST_F(UITest, NonInteractableGroupsAndButtonsSwallowPresses) {
  GameObject* canvas = MakeCanvas();
  // This button lies under the panel and stays interactable throughout, so a press that leaked
  // through would show up in the journal.
  MakeButton("Below", canvas, {0, 0}, {400, 400});
  GameObject* panel = Create("Panel", canvas);
  panel->AddComponent<RectTransform>();
  auto* group = panel->AddComponent<CanvasGroup>();
  // Interaction is off but blocksRaycasts is left on, so the panel's button still catches the
  // pointer and then ignores it.
  group->interactable = false;
  Button* inPanel = MakeButton("InPanel", panel, {0, 0}, {200, 200});
  const glm::vec2 centre(540, 960);
  auto tap = [&] {
    Touch(0, TouchPhase::Began, centre);
    Touch(0, TouchPhase::Ended, centre);
    Step();
  };

  tap();
  EXPECT_EQ(TakeJournal(), Journal{})
      << "caught by the greyed panel, not passed to the button below";
  // The tint shows that the button took on its disabled look from the group above, although its
  // own interactable flag is still set.
  EXPECT_EQ(inPanel->GetComponent<Image>()->tint(), inPanel->disabledColor);

  group->interactable = true;
  inPanel->interactable = false;
  tap();
  EXPECT_EQ(TakeJournal(), Journal{});

  // Held while it turns non-interactable: the up still comes, the click does not.
  inPanel->interactable = true;
  Touch(0, TouchPhase::Began, centre);
  Step();
  EXPECT_EQ(inPanel->GetComponent<Image>()->tint(), inPanel->pressedColor);
  // The group is switched off between press and release, so whether a click is allowed has to be
  // asked again at the release. The up is still sent, so that a listener that reacted to the down
  // can finish.
  group->interactable = false;
  Touch(0, TouchPhase::Ended, centre);
  Step();
  EXPECT_EQ(TakeJournal(), (Journal{"InPanel.down", "InPanel.up"}));
}

TEST_F(UITest, PressedObjectsThatGoAwayGetNothingMore) {
  GameObject* canvas = MakeCanvas();
  Button* hidden = MakeButton("Hidden", canvas, {-300, 0}, {200, 200});
  Button* doomed = MakeButton("Doomed", canvas, {300, 0}, {200, 200});
  const glm::vec2 onHidden(240, 960), onDoomed(840, 960);
  Touch(0, TouchPhase::Began, onHidden);
  Touch(1, TouchPhase::Began, onDoomed);
  Step();
  EXPECT_EQ(TakeJournal(), (Journal{"Hidden.down", "Doomed.down"}));

  // Switched off and on again, and destroyed, while held.
  hidden->gameObject()->SetActive(false);
  engine::Destroy(doomed->gameObject());
  // This frame runs with both fingers still down, so the event system meets a pressed object that
  // was switched off and one that was destroyed.
  Step();
  // The button is back under the finger before the release. If the old press were still
  // remembered, the release would now give an up and a click.
  hidden->gameObject()->SetActive(true);
  Touch(0, TouchPhase::Ended, onHidden);
  Touch(1, TouchPhase::Ended, onDoomed);
  Step();
  EXPECT_EQ(TakeJournal(), Journal{});
  EXPECT_FALSE(hidden->isPressed()) << "switching off forgets the press";
}

// Raw pointer events reach any component that asks for them, and IsPointerOverUI tells the game
// which touches the UI took.
class DownCounter : public engine::Component, public engine::IPointerDownHandler {
 public:
  std::vector<int> pointers;
  // Records the finger of each press in order, so a test can tell which touches arrived here.
  void OnPointerDown(const engine::PointerEventData& e) override {
    pointers.push_back(e.pointerId);
  }
};

TEST_F(UITest, RawHandlersAndPointerOverUI) {
  GameObject* canvas = MakeCanvas();
  RectTransform* pad = MakeBox("Pad", canvas, {0, 0}, {200, 200});
  pad->gameObject()->AddComponent<Image>();
  auto* counter = pad->gameObject()->AddComponent<DownCounter>();
  Touch(2, TouchPhase::Began, {540, 960});
  // This finger lands near the screen's corner, where there is no graphic, so the pad must not
  // hear of it.
  Touch(5, TouchPhase::Began, {10, 10});
  Step();
  EXPECT_EQ(counter->pointers, (std::vector<int>{2}));
  EXPECT_TRUE(events.IsPointerOverUI(2));
  EXPECT_FALSE(events.IsPointerOverUI(5));
  EXPECT_FALSE(events.IsPointerOverUI(7)) << "no such finger";
  // The mouse button is up, so this is just a move onto the pad: being over the UI does not need a
  // press. The call without a number below asks about the mouse.
  Mouse(false, {545, 965});
  Step();
  EXPECT_TRUE(events.IsPointerOverUI());
}

// --- events and data ---------------------------------------------------------------------------

TEST(UIEventTest, ListenersMayChangeTheListWhileItRuns) {
  engine::UIEvent e;
  std::vector<std::string> calls;
  e.AddListener([&] {
    calls.push_back("first");
    // This drops the listener that is running at the moment, yet its next statement still uses the
    // captured variables. Invoke therefore has to keep the running function alive until it
    // returns.
    e.RemoveAllListeners();
    e.AddListener([&] { calls.push_back("added"); });
  });
  e.AddListener([&] { calls.push_back("second"); });
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "removed at once, added ones wait";
  // The first call ran one listener, dropped the second before its turn and left the new one
  // waiting. This call runs just the new one.
  e.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
  int id = e.AddListener([&] { calls.push_back("gone"); });
  e.RemoveListener(id);
  // One listener remains, the one added during the first call, so RemoveListener took away the one
  // with the given id and nothing else.
  EXPECT_EQ(e.listenerCount(), 1u);
}

TEST_F(UITest, UIObjectsLoadFromDataAndCloneWithTheirLayout) {
  // Colours appear in both accepted forms, a hex string and an array of four numbers. The button
  // names its graphic by a path from the root of the scene.
  std::string good = R"({ "name": "ui", "objects": [
    { "name": "Canvas", "components": [
        { "type": "RectTransform" },
        { "type": "Canvas", "sortingOrder": 2, "matchWidthOrHeight": 1 } ],
      "children": [
        { "name": "Play", "components": [
            { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
              "anchoredPosition": [0, 100], "sizeDelta": [400, 120] },
            { "type": "Image", "color": "#ff000080", "imageType": 1, "fillAmount": 0.5 },
            { "type": "CanvasGroup", "alpha": 0.5, "interactable": false },
            { "type": "Button", "targetGraphic": "Canvas/Play", "pressedColor": [0, 0, 0, 1] } ] } ] } ] })";
  // Loading, activating and stepping come in this order: the objects must exist before they are
  // activated, and the layout is checked after a frame has run.
  engine::LoadSceneJson(engine::ParseJsonText(good, "ui.json"), "ui.json", scene());
  scene().Activate();
  Step();
  GameObject* play = scene().Find("Canvas/Play");
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(scene().Find("Canvas")->GetComponent<Canvas>()->sortingOrder, 2);
  auto* button = play->GetComponent<Button>();
  // The path in the data has become a pointer to the Image component on that object.
  EXPECT_EQ(button->targetGraphic, play->GetComponent<Image>());
  // The button's own flag is not set in the data; the group on the same object is what blocks it.
  EXPECT_FALSE(button->IsInteractable());
  // The anchor is the middle of the bottom edge, (540, 0). With the pivot at the button's own
  // bottom centre, a width of 400 starts at 540 - 200 = 340 and the lower edge is at 100.
  ExpectRectNear(WorldRect(play->GetComponent<RectTransform>()), Rect(340, 100, 400, 120),
                 "loaded layout");

  EXPECT_EQ(play->GetComponent<Image>()->type, Image::Type::Filled);

  // The clone goes under the same canvas, so its anchors refer to the same parent size and only
  // the height of 400 set below differs.
  GameObject* copy = engine::Instantiate(play, &scene().Find("Canvas")->transform());
  copy->GetComponent<RectTransform>()->SetAnchoredPosition({0, 400});
  Step();
  ExpectRectNear(WorldRect(copy->GetComponent<RectTransform>()), Rect(340, 400, 400, 120), "clone");
  // The copied button must point at the image on its own object. Still pointing at the original's
  // image, it would tint the wrong button.
  EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic, copy->GetComponent<Image>())
      << "reference remapped";
}

}  // namespace
