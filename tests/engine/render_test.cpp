/*
 * Builds small scenes and checks what the render system makes of them: draw order, batches, vertex
 * positions, culling, camera choice, letterboxing, the UI pass, screenshots and fields read from
 * JSON. A test either asks the system for its world list directly or runs a frame with Step and
 * then reads what the null renderer recorded for that frame. The sprites in a scene point at
 * textures and sprites owned by the fixture or by the test itself. Tests that set up new objects
 * for each case destroy them and step once more, so that the next case starts without leftovers.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestEngine.h"
#include "engine/core/Objects.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonFields.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

using engine::Camera;
using engine::GameObject;
using engine::MeshRenderer;
using engine::NullRenderer;
using engine::RenderList;
using engine::RenderSystem;
using engine::SpriteMask;
using engine::SpriteMaskInteraction;
using engine::SpriteRenderer;
using engine::StencilMode;
using engine::Texture;

namespace {

// Gives an opaque white picture: four bytes a pixel, all 255. The tests look at sizes and at which
// texture a batch uses, so the content need not differ between textures.
Texture MakeTexture(int w, int h) {
  Texture t;
  t.width = w;
  t.height = h;
  t.pixels.assign(static_cast<size_t>(w * h * 4), 255);
  return t;
}

// At 100 pixels per unit a 100x100 sprite is one world unit square, which the expected sizes below
// count on. Only the address of the texture is kept, so the texture must outlive the sprite. The
// opaque flag stays at its default; tests that need a covering sprite set it themselves.
engine::Sprite MakeSprite(const Texture* texture, glm::vec2 pixels, glm::vec2 pivot = {0.5f, 0.5f},
                          glm::vec4 uv = {0, 0, 1, 1}) {
  engine::Sprite s;
  s.name = "test";
  s.texture = texture;
  s.pixelSize = pixels;
  s.pixelsPerUnit = 100.0f;
  s.pivot = pivot;
  s.uv = uv;
  return s;
}

// A stand-in for a UI graphic: draws one unit quad wherever the UI pass asks.
class FakeGraphic : public engine::Renderable {
 public:
  bool isUI() const override { return true; }
  void Collect(RenderList& list, const engine::RenderContext&) override {
    // Only the colour is filled in, because the test that uses this graphic counts its batch and
    // never looks at where the vertices lie.
    engine::RenderVertex q[4] = {};
    for (auto& v : q) v.color = 0xffffffffu;  // a colour of zero would draw nothing
    list.AddQuad({}, nullptr, StencilMode::None, q);
  }
};

class RenderTest : public enginetest::EngineFixture {
 protected:
  // The two sprites take the addresses of the fixture's own textures. Having two textures lets a
  // test force separate batches, or recognise one sprite's draw by its texture.
  RenderTest() {
    atlas = MakeTexture(64, 64);
    other = MakeTexture(8, 8);
    square = MakeSprite(&atlas, {100, 100});
    otherSquare = MakeSprite(&other, {100, 100});
  }

  // Passing no sprite gives the shared one-unit square on the atlas. The position is local, so
  // under a parent it is relative to that parent.
  SpriteRenderer* AddSprite(const std::string& name, glm::vec3 position = {}, int layer = 0,
                            int order = 0, const engine::Sprite* sprite = nullptr,
                            GameObject* parent = nullptr) {
    GameObject* g = Create(name, parent);
    g->transform().SetLocalPosition(position);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite.Set(sprite ? sprite : &square, "square");
    r->sortingLayer = layer;
    r->sortingOrder = order;
    return r;
  }

  Camera* AddCamera(float size = 5.0f, float depth = 0.0f, glm::vec4 background = {0, 0, 0, 1}) {
    GameObject* g = Create("Camera");
    // Ten units back from the plane where most sprites lie, so a point at z = 0 has a depth of 10.
    // The size is half the visible height: the default 5 shows y from -5 to 5.
    g->transform().SetLocalPosition({0, 0, -10});
    auto* c = g->AddComponent<Camera>();
    c->orthographicSize = size;
    c->depth = depth;
    c->backgroundColor = background;
    return c;
  }

  // Draw order of the world list as the names of the drawing objects, told apart by sequence.
  std::vector<std::string> DrawOrder(const std::vector<std::string>& submitted) {
    // The sequence number of a command counts submissions from 0 and is used as an unchecked index
    // into the given names. So the scene may hold only the named sprites, added in the same order
    // as the names.
    std::vector<std::string> out;
    for (const RenderList::Command& c : render.BuildWorldList().commands())
      out.push_back(submitted[c.sequence]);
    return out;
  }

  Texture atlas, other;
  engine::Sprite square, otherSquare;
  NullRenderer null;
  // Declared after the null renderer whose address it takes, so the system is built after it and
  // destroyed before it.
  RenderSystem render{engine, &null};
};

// --- Sorting -------------------------------------------------------------------------------

struct SortCase {
  const char* what;
  struct Item {
    int layer, order;
    float z;
  };
  std::vector<Item> items;            // submitted in this order, named "0", "1", ...
  std::vector<std::string> expected;  // draw order
};

TEST_F(RenderTest, SortsByLayerThenOrderThenFartherFirstThenSubmission) {
  // The mixed case goes through every rule. Layer 0 holds items 1, 2 and 4; item 2 has z = 2 and
  // draws first, then 1 and 4 tie at z = 1 and keep their submission order. Layer 1 follows with
  // item 3, whose order is -1, before item 0 with order 0.
  const std::vector<SortCase> cases = {
      {"layer beats order", {{1, 0, 0}, {0, 9, 0}}, {"1", "0"}},
      {"order within a layer", {{0, 2, 0}, {0, -1, 0}, {0, 1, 0}}, {"1", "2", "0"}},
      {"larger z is farther and draws first", {{0, 0, 0}, {0, 0, 5}, {0, 0, -2}}, {"1", "0", "2"}},
      {"order beats depth", {{0, 1, 10}, {0, 0, -10}}, {"1", "0"}},
      {"layer beats depth", {{0, 0, -5}, {-1, 0, -10}}, {"1", "0"}},
      {"full ties keep submission order",
       {{3, 3, 1}, {3, 3, 1}, {3, 3, 1}, {3, 3, 1}},
       {"0", "1", "2", "3"}},
      {"mixed",
       {{1, 0, 0}, {0, 0, 1}, {0, 0, 2}, {1, -1, 0}, {0, 0, 1}},
       {"2", "1", "4", "3", "0"}},
  };
  for (const SortCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<GameObject*> made;
    std::vector<std::string> names;
    for (size_t i = 0; i < c.items.size(); ++i) {
      names.push_back(std::to_string(i));
      made.push_back(
          AddSprite(names.back(), {0, 0, c.items[i].z}, c.items[i].layer, c.items[i].order)
              ->gameObject());
    }
    EXPECT_EQ(DrawOrder(names), c.expected);
    for (GameObject* g : made) engine::Destroy(g);
    // The frame lets the destruction finish, so that the next case begins with an empty scene and
    // its sequence numbers match its names again.
    Step();
  }
}

TEST_F(RenderTest, MasksDrawBeforeEveryMaskedSpriteWhateverTheirLayer) {
  SpriteRenderer* low = AddSprite("low", {}, -5);
  low->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  GameObject* m = Create("mask");
  auto* mask = m->AddComponent<SpriteMask>();
  mask->sprite.Set(&square, "square");
  mask->sortingLayer = 100;
  // The cutoff comes out as 153 in the top byte of the vertex colour. The mask is submitted
  // second, after "low", so its first vertex is number 4: vertices keep their submission order
  // even though the commands are sorted.
  mask->alphaCutoff = 0.6f;
  AddSprite("plain", {}, -10)->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;

  // By layer alone the order would be plain (-10), low (-5), mask (100). The mask has to move to
  // the front because a masked sprite tests the stencil the mask has written; behind it the two
  // sprites still follow their layers.
  const RenderList& list = render.BuildWorldList();
  ASSERT_EQ(list.commands().size(), 3u);
  EXPECT_EQ(list.commands()[0].stencil, StencilMode::WriteMask);
  EXPECT_EQ(list.commands()[1].stencil, StencilMode::OutsideMask);
  EXPECT_EQ(list.commands()[2].stencil, StencilMode::InsideMask);
  // The mask's vertex alpha is its cutoff, which the stencil shader tests against.
  EXPECT_EQ(list.vertices()[4].color >> 24, static_cast<uint32_t>(std::lround(0.6f * 255)));
}

// Two pictures masked at once, each by its own ranged mask, while a mask without a range cuts
// every masked sprite: each masked draw tests exactly the bits of the masks that reach it.
TEST_F(RenderTest, RangedMasksCutOnlyTheMaskedSpritesInTheirRange) {
  // Both ends of a range belong to it: with back -62 and front -61, the sprites of order -62 and
  // -61 must both carry this mask's bit.
  auto addMask = [&](const char* name, bool ranged, int back, int front) {
    auto* mask = Create(name)->AddComponent<SpriteMask>();
    mask->sprite.Set(&square, "square");
    mask->isCustomRangeActive = ranged;
    mask->backSortingOrder = back;
    mask->frontSortingOrder = front;
  };
  addMask("old", true, -62, -61);
  addMask("new", true, -58, -57);
  struct Case {
    const char* name;
    int order;
  };
  // Each sprite has an order of its own, since the order is the key under which its stencil bits
  // are looked up below. Order -60 falls between the two ranges and 0 lies above both.
  const std::vector<Case> cases = {{"old back", -62},  {"old front", -61}, {"new back", -58},
                                   {"new front", -57}, {"between", -60},   {"above both", 0}};
  for (const Case& c : cases)
    AddSprite(c.name, {}, 0, c.order)->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;

  {
    const RenderList& list = render.BuildWorldList();
    // Looking up an order that was not recorded gives 0, the same as a draw that no mask reaches.
    std::map<int, uint8_t> draws;  // tested bits by sorting order
    for (const RenderList::Command& c : list.commands()) {
      if (c.stencil == StencilMode::WriteMask) {
        EXPECT_NE(c.stencilBits, 0);
      }
      if (c.stencil == StencilMode::InsideMask) draws[c.key.order] = c.stencilBits;
    }
    const uint8_t oldBit = draws[-62], newBit = draws[-58];
    EXPECT_NE(oldBit, 0);
    EXPECT_NE(newBit, 0);
    EXPECT_EQ(oldBit & newBit, 0) << "each ranged mask has a bit of its own";
    EXPECT_EQ(draws[-61], oldBit);
    EXPECT_EQ(draws[-57], newBit);
    EXPECT_EQ(draws[-60], 0) << "no mask reaches it, so inside shows nothing";
    EXPECT_EQ(draws[0], 0);
  }
  // A mask for all reaches every masked sprite, ranged or not.
  addMask("all", false, 0, 0);
  const RenderList& list = render.BuildWorldList();
  for (const RenderList::Command& c : list.commands())
    if (c.stencil == StencilMode::InsideMask) {
      EXPECT_TRUE(c.stencilBits & RenderList::kSharedMaskBit) << "order " << c.key.order;
    }
  // Different bits keep the two pictures in separate draw calls.
  std::set<uint8_t> batchBits;
  for (const RenderList::Batch& b : list.batches())
    if (b.stencil == StencilMode::InsideMask) batchBits.insert(b.stencilBits);
  // The three sets are the old mask's bit with the shared one, the new mask's bit with the shared
  // one, and the shared bit alone for the sprites of order -60 and 0, which no ranged mask covers.
  EXPECT_EQ(batchBits.size(), 3u);
}

// --- Batching ------------------------------------------------------------------------------

TEST_F(RenderTest, BatchesMergeRunsOfOneTextureAndStencilMode) {
  struct BatchCase {
    const char* what;
    std::function<void(int i, SpriteRenderer*)> setup;
    size_t batches;
  };
  // Large enough that alternating state gives 2000 batches where a sorted scene gives one or two.
  // Only neighbours in draw order can merge, so the same sprites can cost either amount.
  const int n = 2000;
  const std::vector<BatchCase> cases = {
      {"one atlas", [](int, SpriteRenderer*) {}, 1},
      {"alternating textures",
       [&](int i, SpriteRenderer* r) {
         if (i % 2) r->sprite.Set(&otherSquare, "o");
       },
       static_cast<size_t>(n)},
      {"alternating textures sorted apart by layer",
       [&](int i, SpriteRenderer* r) {
         if (i % 2) r->sprite.Set(&otherSquare, "o");
         // Even sprites go to layer 0 and odd ones to layer 1, so sorting gathers each texture
         // into one run. Without this line the case would be the one above it, with a batch for
         // each sprite.
         r->sortingLayer = i % 2;
       },
       2},
      {"alternating mask interaction",
       [](int i, SpriteRenderer* r) {
         r->maskInteraction =
             i % 2 ? SpriteMaskInteraction::VisibleInsideMask : SpriteMaskInteraction::None;
       },
       static_cast<size_t>(n)},
      {"a masked tail",
       [](int i, SpriteRenderer* r) {
         // The sprites tie on layer, order and depth, so the last ten submitted are also the last
         // ten drawn: one run of 1990 unmasked sprites and one of 10 masked ones.
         if (i >= n - 10) r->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
       },
       2},
  };
  AddCamera();
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<GameObject*> made;
    for (int i = 0; i < n; ++i) {
      // The small step in x spreads the sprites over about two units and keeps the last one, whose
      // right edge is near 2.5, inside the view's half width of 2.8125. A wider step would let
      // some be dropped as off screen.
      SpriteRenderer* r = AddSprite("s", {0.001f * static_cast<float>(i), 0, 0});
      c.setup(i, r);
      made.push_back(r->gameObject());
    }
    Step();
    ASSERT_EQ(null.draws().size(), 1u);
    const auto& batches = null.draws()[0].batches;
    EXPECT_EQ(batches.size(), c.batches);
    uint32_t indices = 0;
    for (const auto& b : batches) indices += b.indexCount;
    // Six indices a quad, 12000 in all. The batch count alone would not notice a sprite that went
    // missing from a run.
    EXPECT_EQ(indices, static_cast<uint32_t>(6 * n));
    for (GameObject* g : made) engine::Destroy(g);
    Step();
  }
}

// --- Geometry ------------------------------------------------------------------------------

TEST_F(RenderTest, QuadsFollowPivotFlipSizeAndScale) {
  // Two units wide and one high, with the pivot at its lower left corner, so the unflipped sprite
  // reaches from (0, 0) to (2, 1). The uv rectangle is off centre in v, and the lower edge of the
  // sprite takes the larger v, 0.5.
  engine::Sprite corner = MakeSprite(&atlas, {200, 100}, {0.0f, 0.0f}, {0.25f, 0.0f, 0.75f, 0.5f});
  struct GeometryCase {
    const char* what;
    std::function<void(GameObject*)> make;
    glm::vec2 bottomLeft, topRight;  // world corners of the first and third vertex
    glm::vec2 bottomLeftUv;
  };
  const std::vector<GeometryCase> cases = {
      {"pivot at the corner",
       [&](GameObject* g) { g->AddComponent<SpriteRenderer>()->sprite.Set(&corner, "c"); },
       {0, 0},
       {2, 1},
       {0.25f, 0.5f}},
      {"flipX mirrors about the pivot",
       [&](GameObject* g) {
         auto* r = g->AddComponent<SpriteRenderer>();
         r->sprite.Set(&corner, "c");
         // The sprite swings over to x from -2 to 0 because the pivot is its left edge. The first
         // vertex is still the lower left one in the world; it is the u values that change sides,
         // so it now has 0.75 instead of 0.25.
         r->flipX = true;
       },
       {-2, 0},
       {0, 1},
       {0.75f, 0.5f}},
      {"flipY mirrors about the pivot",
       [&](GameObject* g) {
         auto* r = g->AddComponent<SpriteRenderer>();
         r->sprite.Set(&corner, "c");
         // Likewise in y: the quad lies from -1 to 0 and its lower edge now takes v = 0, which was
         // at the top before.
         r->flipY = true;
       },
       {0, -1},
       {2, 0},
       {0.25f, 0.0f}},
      {"scale",
       [&](GameObject* g) {
         g->transform().SetLocalScale({3, 0.5f, 1});
         g->AddComponent<SpriteRenderer>()->sprite.Set(&corner, "c");
       },
       {0, 0},
       {6, 0.5f},
       {0.25f, 0.5f}},
      {"mesh quad is centred and sized",
       [&](GameObject* g) {
         // A scale of 2 turns the mesh's size of 1.5 by 0.5 into 3 by 1 units, and as the quad is
         // centred its corners lie at half of that on either side of the origin.
         g->transform().SetLocalScale({2, 2, 1});
         g->AddComponent<MeshRenderer>()->size = {1.5f, 0.5f};
       },
       {-1.5f, -0.5f},
       {1.5f, 0.5f},
       {0, 1}},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* g = Create("g");
    c.make(g);
    const RenderList& list = render.BuildWorldList();
    // Exactly one quad also shows that nothing of the case before is still in the scene. Its
    // corners run from the lower left to the lower right, upper right and upper left.
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_NEAR(list.vertices()[0].position.x, c.bottomLeft.x, 1e-5f);
    EXPECT_NEAR(list.vertices()[0].position.y, c.bottomLeft.y, 1e-5f);
    EXPECT_NEAR(list.vertices()[2].position.x, c.topRight.x, 1e-5f);
    EXPECT_NEAR(list.vertices()[2].position.y, c.topRight.y, 1e-5f);
    // Compared without a tolerance, as the uv values used here are all exact in floating point.
    EXPECT_EQ(list.vertices()[0].uv, c.bottomLeftUv);
    engine::Destroy(g);
    Step();
  }
}

TEST_F(RenderTest, TurningAboutYNarrowsTheSpriteOnScreen) {
  Camera* cam = AddCamera(5.0f);
  GameObject* parent = Create("parent");
  SpriteRenderer* s = AddSprite("card", {}, 0, 0, nullptr, parent);
  s->transform()->SetLocalScale({2, 1, 1});  // 2 world units wide
  // The view is 10 units high on 1920 pixels, so a unit is 192 pixels and the sprite is 384 wide
  // when it faces the camera. At 60 degrees half of that is left, 192 pixels, and at 90 degrees it
  // is seen edge on with no width.
  const float pixelsPerUnit = 1920.0f / 10.0f;
  for (float degrees : {0.0f, 60.0f, 90.0f, 120.0f}) {
    SCOPED_TRACE(degrees);
    // Through the parent, so the full matrix chain is what narrows it.
    parent->transform().SetLocalEulerAngles({0, degrees, 0});
    const RenderList& list = render.BuildWorldList();
    ASSERT_EQ(list.vertices().size(), 4u);
    glm::mat4 vp = cam->viewProjectionMatrix();
    float left = (vp * glm::vec4(list.vertices()[0].position, 1)).x;
    float right = (vp * glm::vec4(list.vertices()[1].position, 1)).x;
    // Clip space runs from -1 to 1, so half the difference is the share of the screen's width.
    // Past 90 degrees the left and right edges trade places, which is why the absolute value is
    // taken here and on the cosine.
    float widthPixels = std::abs(right - left) * 0.5f * 1080.0f;
    EXPECT_NEAR(widthPixels, 2.0f * pixelsPerUnit * std::abs(std::cos(glm::radians(degrees))),
                0.05f);
    // Height is untouched by a turn about Y.
    float bottom = (vp * glm::vec4(list.vertices()[1].position, 1)).y;
    float top = (vp * glm::vec4(list.vertices()[2].position, 1)).y;
    EXPECT_NEAR((top - bottom) * 0.5f * 1920.0f, pixelsPerUnit, 0.05f);
  }
}

// --- What draws ----------------------------------------------------------------------------

TEST_F(RenderTest, DisabledInactiveAndDestroyedRenderablesDrawNothing) {
  struct VisibilityCase {
    const char* what;
    std::function<void(SpriteRenderer*, GameObject* parent)> act;
    // The first number is what the frame run right after the change draws; the second is what a
    // list built after that frame contains. They differ only for a component destroyed on its own.
    uint32_t quadsThisFrame, quadsLater;  // besides the neighbour's
  };
  const std::vector<VisibilityCase> cases = {
      {"enabled", [](SpriteRenderer*, GameObject*) {}, 1, 1},
      {"component disabled", [](SpriteRenderer* r, GameObject*) { r->SetEnabled(false); }, 0, 0},
      {"object inactive", [](SpriteRenderer* r, GameObject*) { r->gameObject()->SetActive(false); },
       0, 0},
      {"parent inactive", [](SpriteRenderer*, GameObject* p) { p->SetActive(false); }, 0, 0},
      {"object destroyed", [](SpriteRenderer* r, GameObject*) { engine::Destroy(r->gameObject()); },
       0, 0},
      {"parent destroyed", [](SpriteRenderer*, GameObject* p) { engine::Destroy(p); }, 0, 0},
      // A component alone goes at the end of the frame, after the drawing.
      {"component destroyed", [](SpriteRenderer* r, GameObject*) { engine::Destroy(r); }, 1, 0},
      {"disabled then enabled again",
       [](SpriteRenderer* r, GameObject*) {
         r->SetEnabled(false);
         r->SetEnabled(true);
       },
       1, 1},
      {"no sprite", [](SpriteRenderer* r, GameObject*) { r->sprite.Set(nullptr, ""); }, 0, 0},
  };
  AddCamera();
  for (const VisibilityCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* parent = Create("parent");
    SpriteRenderer* r = AddSprite("s", {}, 0, 0, nullptr, parent);
    AddSprite("neighbour");  // stays visible throughout
    c.act(r, parent);
    Step();
    ASSERT_EQ(null.draws().size(), 1u);
    uint32_t drawn = 0;
    for (const auto& b : null.draws()[0].batches) drawn += b.indexCount;
    // The neighbour always adds one quad of six indices. It also shows that hiding one sprite
    // leaves the others alone.
    EXPECT_EQ(drawn, 6 * (c.quadsThisFrame + 1));
    EXPECT_EQ(render.BuildWorldList().commands().size(), c.quadsLater + 1);
    // Loops over a copy of the roots, so that the loop does not depend on what destroying does to
    // the scene's own list. The camera was added once before the cases and has to stay for all of
    // them.
    for (GameObject* root : std::vector<GameObject*>(scene().roots()))
      if (root->name != "Camera") engine::Destroy(root);
    Step();
  }
}

// The camera sees 10 units high and 5.625 wide around the origin. Each case adds the opaque
// (or not) quads in front of one small sprite, the probe, and says whether the probe is drawn.
TEST_F(RenderTest, WhatCannotBeSeenCostsNoDrawing) {
  // Uses the same texture and size as the fixture's square, so the opaque flag is the only thing
  // that tells a covering sprite from one with see-through texels.
  engine::Sprite solid = MakeSprite(&atlas, {100, 100});
  solid.opaque = true;
  struct Quad {
    glm::vec3 position;
    glm::vec3 scale;
    float alpha = 1.0f;
    float turn = 0.0f;  // degrees about z
    bool opaqueSprite = true;
  };
  struct CullCase {
    const char* what;
    std::vector<Quad> front;  // drawn after the probe
    // The probe is one unit wide and the view ends at x = 2.8125 and y = -5. At x = 4 its left
    // edge is at 3.5, out of sight; at x = 3 it is at 2.5, still showing. At y = -5.6 its top edge
    // is at -5.1, just below the view.
    glm::vec3 probeAt;
    float probeAlpha;
    bool probeDrawn;
  };
  // What counts is whether the quads in front fill the whole view. Tiles centred at y = 3 and -3,
  // each 6 high, meet at 0 and together do so; moving one to 3.1 opens a gap. The backdrop short
  // of one edge begins at y = -4.5 and leaves the lowest half unit open, so the probe is drawn
  // although it lies entirely behind it. The backdrop turned by 30 degrees would fill the view
  // too, but a turned quad is not taken as a cover.
  const std::vector<CullCase> cases = {
      {"alone", {}, {}, 1.0f, true},
      {"fully transparent", {}, {}, 0.0f, false},
      {"all but transparent still shows", {}, {}, 0.01f, true},
      {"off screen to the right", {}, {4.0f, 0, 0}, 1.0f, false},
      {"half off screen", {}, {3.0f, 0, 0}, 1.0f, true},
      {"below the view", {}, {0, -5.6f, 0}, 1.0f, false},
      {"behind an opaque backdrop", {{{0, 0, 0}, {20, 20, 1}}}, {}, 1.0f, false},
      {"behind two opaque tiles meeting",
       {{{0, 3, 0}, {6, 6, 1}}, {{0, -3, 0}, {6, 6, 1}}},
       {},
       1.0f,
       false},
      {"tiles leaving a gap", {{{0, 3.1f, 0}, {6, 6, 1}}, {{0, -3, 0}, {6, 6, 1}}}, {}, 1.0f, true},
      {"behind a backdrop short of one edge", {{{0, 0.5f, 0}, {6, 10, 1}}}, {}, 1.0f, true},
      {"behind a translucent backdrop", {{{0, 0, 0}, {20, 20, 1}, 0.9f}}, {}, 1.0f, true},
      {"behind a sprite with see-through texels",
       {{{0, 0, 0}, {20, 20, 1}, 1.0f, 0, false}},
       {},
       1.0f,
       true},
      {"behind a turned backdrop", {{{0, 0, 0}, {20, 20, 1}, 1.0f, 30.0f}}, {}, 1.0f, true},
  };
  AddCamera();
  for (const CullCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The probe is the only sprite with the second texture, so a batch with that texture means
    // that it was drawn.
    SpriteRenderer* probe = AddSprite("probe", c.probeAt, 0, 0, &otherSquare);
    probe->color.a = c.probeAlpha;
    // The probe has order 0, so counting from 1 puts every quad after it and thus in front of it,
    // whatever the depths.
    int order = 1;
    for (const Quad& q : c.front) {
      SpriteRenderer* r =
          AddSprite("front", q.position, 0, order++, q.opaqueSprite ? &solid : &square);
      r->transform()->SetLocalScale(q.scale);
      r->transform()->SetLocalEulerAngles({0, 0, q.turn});
      r->color.a = q.alpha;
    }
    Step();
    ASSERT_EQ(null.draws().size(), 1u);
    bool probeDrawn = false;
    uint32_t frontDrawn = 0;
    for (const auto& b : null.draws()[0].batches) {
      if (b.texture == &other)
        probeDrawn = true;
      else
        frontDrawn += b.indexCount;
    }
    EXPECT_EQ(probeDrawn, c.probeDrawn);
    EXPECT_EQ(frontDrawn, 6 * c.front.size());  // what hides the probe is drawn itself
    EXPECT_EQ(null.stats().drawCalls, static_cast<int>(null.draws()[0].batches.size()));
    for (GameObject* root : std::vector<GameObject*>(scene().roots()))
      if (root->name != "Camera") engine::Destroy(root);
    Step();
  }
}

TEST_F(RenderTest, CoveredPixelsMeasureTheFill) {
  AddCamera();  // 10 units high on a 1080x1920 viewport: 192 pixels a unit
  render.SetFramebufferSize({1080, 1920});
  null.SetCountPixels(true);
  struct FillCase {
    const char* what;
    glm::vec3 position, scale, turn;
    double pixels;
  };
  // A unit is 192 pixels, so one square fills 192 x 192 = 36864. Parts outside the view do not
  // count: the 50-unit square gives just the 1080 x 1920 of the viewport, and the 2-unit square at
  // y = 5 reaches from 4 to 6, of which only the lower unit shows, 384 by 192 pixels.
  const std::vector<FillCase> cases = {
      {"one unit square", {}, {1, 1, 1}, {}, 192.0 * 192.0},
      {"turned 45 degrees: the same area", {}, {1, 1, 1}, {0, 0, 45}, 192.0 * 192.0},
      {"far larger than the view: the view once", {}, {50, 50, 1}, {}, 1080.0 * 1920.0},
      {"half past the top edge", {0, 5, 0}, {2, 2, 1}, {}, 384.0 * 192.0},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteRenderer* r = AddSprite("s", c.position);
    r->transform()->SetLocalScale(c.scale);
    r->transform()->SetLocalEulerAngles(c.turn);
    Step();
    // The tolerance grows with the area: about 4 pixels for the unit square and about 200 for the
    // full view.
    EXPECT_NEAR(null.stats().pixels, c.pixels, c.pixels * 1e-4);
    engine::Destroy(r->gameObject());
    Step();
  }
  // With counting off the figure must return to zero rather than keep that of the last counted
  // frame.
  null.SetCountPixels(false);
  AddSprite("uncounted");
  Step();
  EXPECT_EQ(null.stats().pixels, 0.0);
}

TEST_F(RenderTest, AnOpaqueUICoverHidesTheWorldButMasksStillDraw) {
  AddCamera();
  AddSprite("world");
  engine::Sprite solid = MakeSprite(&atlas, {100, 100});
  solid.opaque = true;
  // A mask and a sprite it cuts, both behind an opaque backdrop: the mask keeps its draw.
  GameObject* maskObject = Create("mask");
  auto* mask = maskObject->AddComponent<SpriteMask>();
  mask->sprite.Set(&square, "square");
  SpriteRenderer* cut = AddSprite("cut", {}, 0, 1, &otherSquare);
  cut->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  // Order 2 places it after both "world" (0) and "cut" (1), and a scale of 20 makes it larger than
  // the view on every side.
  SpriteRenderer* backdrop = AddSprite("backdrop", {}, 0, 2, &solid);
  backdrop->transform()->SetLocalScale({20, 20, 1});
  Step();
  ASSERT_EQ(null.draws().size(), 1u);
  // One batch for the mask and one for the backdrop. Both sprites behind the backdrop are gone,
  // including the one the mask was there to cut.
  ASSERT_EQ(null.draws()[0].batches.size(), 2u);
  EXPECT_EQ(null.draws()[0].batches[0].stencil, StencilMode::WriteMask);
  EXPECT_EQ(null.draws()[0].batches[1].stencil, StencilMode::None);
  EXPECT_EQ(render.BuildWorldList().culled(), 2u);  // "world" and "cut"

  // A full-screen flat UI quad of full alpha leaves nothing of the world to see.
  float fadeAlpha = 1.0f;
  glm::mat4 canvas = RenderSystem::CanvasProjection({100, 100});
  render.SetUICollector([&](RenderList& list, const engine::UIPassContext&) {
    uint32_t colour = engine::PackPremultiplied({0, 0, 0, fadeAlpha});
    engine::RenderVertex q[4] = {{{0, 0, 0}, {0, 1}, colour},
                                 {{100, 0, 0}, {1, 1}, colour},
                                 {{100, 100, 0}, {1, 0}, colour},
                                 {{0, 100, 0}, {0, 0}, colour}};
    // The quad runs from corner to corner of the 100 by 100 canvas, so it fills the viewport. The
    // same call is made at every alpha; at half alpha the world has to come back, so it is the
    // colour that decides.
    list.AddQuad({}, nullptr, StencilMode::None, q, true);
    return canvas;
  });
  Step();
  ASSERT_EQ(null.draws().size(), 1u);  // the UI alone
  EXPECT_EQ(null.draws()[0].viewProjection, canvas);
  fadeAlpha = 0.5f;
  Step();
  EXPECT_EQ(null.draws().size(), 2u);
  fadeAlpha = 0.0f;  // faded out: the world alone
  Step();
  // The UI pass is still handed over after the world, but empty: at alpha 0 the packed colour is
  // zero, and a quad of that colour adds nothing.
  ASSERT_EQ(null.draws().size(), 2u);
  EXPECT_TRUE(null.draws()[1].batches.empty());
}

TEST_F(RenderTest, RenderablesEnabledBeforeTheSystemExistsStillDraw) {
  // A second system stands in for one created after the scene was built.
  AddSprite("early");
  // Declared before the second system so that it outlives it. That system must find the sprite
  // even though the sprite was enabled before the system existed.
  NullRenderer later;
  RenderSystem second(engine, &later);
  EXPECT_EQ(second.BuildWorldList().commands().size(), 1u);
}

// --- Camera and viewport -------------------------------------------------------------------

TEST_F(RenderTest, ViewportIsLetterboxedAndTheCameraFollowsIt) {
  struct ViewportCase {
    glm::ivec2 framebuffer;
    // Given as x, y, width and height. At 1080 by 3000 the height is held to 1080 * 21 / 9 = 2520,
    // leaving (3000 - 2520) / 2 = 240 below. At 1920 by 1080 the width is held to 1080 * 3 / 4 =
    // 810, leaving (1920 - 810) / 2 = 555 on the left.
    glm::ivec4 viewport;
  };
  // Allowed aspects 9/21 (tall phones) to 3/4 (tablets).
  const std::vector<ViewportCase> cases = {
      {{1080, 1920}, {0, 0, 1080, 1920}},    // inside the range: all of it
      {{1080, 2520}, {0, 0, 1080, 2520}},    // exactly the tallest
      {{1080, 3000}, {0, 240, 1080, 2520}},  // taller: bars above and below
      {{1920, 1080}, {555, 0, 810, 1080}},   // landscape: bars at the sides
      {{1536, 2048}, {0, 0, 1536, 2048}},    // exactly the widest
      {{0, 0}, {0, 0, 0, 0}},
  };
  Camera* cam = AddCamera(5.0f);
  // Away from the origin, so that a conversion which forgot the camera's position would fail the
  // checks below.
  cam->transform()->SetLocalPosition({1, 2, -10});
  for (const ViewportCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.framebuffer.x << "x" << c.framebuffer.y);
    render.SetFramebufferSize(c.framebuffer);
    Step();
    EXPECT_EQ(null.viewport(), c.viewport);
    EXPECT_EQ(null.framebufferSize(), c.framebuffer);
    // An empty window has no aspect, and the division below would be by zero.
    if (c.viewport.w == 0) continue;
    EXPECT_FLOAT_EQ(cam->aspect(),
                    static_cast<float>(c.viewport.z) / static_cast<float>(c.viewport.w));
    // Screen points are playfield pixels, as input reports them: the bars are not part of the
    // screen, so the camera's centre is the playfield's centre whatever the window's shape.
    glm::vec3 centre = cam->WorldToScreenPoint({1, 2, 0});
    EXPECT_NEAR(centre.x, c.viewport.z / 2.0f, 1e-3f);
    EXPECT_NEAR(centre.y, c.viewport.w / 2.0f, 1e-3f);
    // The z of a screen point is the distance in front of the camera, which stands at z = -10.
    EXPECT_NEAR(centre.z, 10.0f, 1e-5f);
    // Five units above the camera's centre at y = 2 is the top edge of the view, so the point
    // lands at the full height of the viewport.
    EXPECT_NEAR(cam->WorldToScreenPoint({1, 7, 0}).y, c.viewport.w, 1e-2f);
    // Pixel (0, 0) is the lower left corner, and a depth of 10 leads back to the plane z = 0. The
    // corner is 5 units below the camera, at 2 - 5 = -3, and 5 times the aspect to its left.
    glm::vec3 back = cam->ScreenToWorldPoint({0, 0, 10});
    EXPECT_NEAR(back.x, 1 - 5 * cam->aspect(), 1e-4f);
    EXPECT_NEAR(back.y, -3, 1e-4f);
    EXPECT_NEAR(back.z, 0, 1e-5f);
  }
}

TEST_F(RenderTest, ViewportPointsRoundTripThroughATurnedCamera) {
  Camera* cam = AddCamera(4.0f);
  // Set by hand, as no frame is run here. With a half height of 4 the half width is 2, so swapping
  // the axes by mistake would show in the result.
  cam->SetAspect(0.5f);
  cam->transform()->SetLocalEulerAngles({0, 0, 90});
  // A quarter turn anticlockwise points the camera's up at world -x.
  glm::vec3 top = cam->WorldToViewportPoint({-4, 0, 0});
  // The point is 4 units along the camera's up direction, exactly the half height: centred across
  // the view and at its top edge.
  EXPECT_NEAR(top.x, 0.5f, 1e-5f);
  EXPECT_NEAR(top.y, 1.0f, 1e-5f);
  // The last point lies outside the 0 to 1 range of the view and must still come back unchanged,
  // so neither conversion may clamp.
  for (glm::vec3 v : {glm::vec3(0, 0, 1), glm::vec3(0.25f, 0.8f, 3), glm::vec3(1.5f, -0.5f, 10)}) {
    glm::vec3 back = cam->WorldToViewportPoint(cam->ViewportToWorldPoint(v));
    EXPECT_NEAR(glm::length(back - v), 0.0f, 1e-4f);
  }
}

TEST_F(RenderTest, TheEnabledCameraWithTheHighestDepthDrawsTheWorld) {
  // No camera: the frame is cleared black and has no world pass.
  AddSprite("s");
  Step();
  EXPECT_TRUE(null.draws().empty());
  EXPECT_EQ(null.clearColour(), glm::vec4(0, 0, 0, 1));

  Camera* low = AddCamera(5.0f, -1.0f, {1, 0, 0, 1});
  Camera* high = AddCamera(2.0f, 3.0f, {0, 1, 0, 1});
  // Has the same depth as the camera added just before it. The earlier one wins the tie, and this
  // one takes over only once that one is disabled.
  Camera* tied = AddCamera(7.0f, 3.0f, {0, 0, 1, 1});
  Step();
  EXPECT_EQ(render.camera(), high);
  EXPECT_EQ(null.clearColour(), high->backgroundColor);
  ASSERT_EQ(null.draws().size(), 1u);
  EXPECT_EQ(null.draws()[0].viewProjection, high->viewProjectionMatrix());

  high->SetEnabled(false);
  Step();
  EXPECT_EQ(render.camera(), tied);
  // Switching off the object takes its camera out of the choice, just as disabling the component
  // did above.
  tied->gameObject()->SetActive(false);
  Step();
  EXPECT_EQ(render.camera(), low);
  EXPECT_EQ(null.clearColour(), low->backgroundColor);

  // The main camera is the tagged one, else the drawing one.
  EXPECT_EQ(Camera::main(), low);
  // The tag outweighs the depth: at -5 this camera ranks below the other enabled one at -1 and
  // does not draw the world, yet it is the main camera.
  high->gameObject()->tag = "MainCamera";
  high->SetEnabled(true);
  high->depth = -5.0f;
  EXPECT_EQ(Camera::main(), high);
  EXPECT_EQ(render.camera(), low);
}

// --- UI pass -------------------------------------------------------------------------------

TEST_F(RenderTest, UIGraphicsStayOutOfTheWorldAndDrawThroughTheCollectorAfterIt) {
  AddCamera();
  AddSprite("world");
  auto* graphic = Create("button")->AddComponent<FakeGraphic>();
  glm::mat4 canvas = RenderSystem::CanvasProjection({1080, 1920});
  engine::UIPassContext seen;
  render.SetUICollector([&](RenderList& list, const engine::UIPassContext& context) {
    // Copied so that it can be compared after the frame, once the collector has returned.
    seen = context;
    graphic->Collect(list, engine::RenderContext{});
    return canvas;
  });
  // A landscape window has bars at its sides, so the viewport differs from the framebuffer and
  // passing the wrong one to the collector would be noticed.
  render.SetFramebufferSize({1920, 1080});
  Step();
  EXPECT_EQ(render.BuildWorldList().commands().size(), 1u);
  ASSERT_EQ(null.draws().size(), 2u);  // world, then UI
  EXPECT_EQ(null.draws()[1].viewProjection, canvas);
  EXPECT_EQ(null.draws()[1].batches.size(), 1u);
  EXPECT_EQ(seen.viewport, render.viewport());
  // Canvas corners land on the viewport's corners.
  glm::vec4 topRight = canvas * glm::vec4(1080, 1920, 0, 1);
  EXPECT_NEAR(topRight.x, 1.0f, 1e-6f);
  EXPECT_NEAR(topRight.y, 1.0f, 1e-6f);
}

// --- Screenshots ---------------------------------------------------------------------------

TEST_F(RenderTest, ScreenshotShowsTheWholeWindowAtTheRequestedScale) {
  AddCamera(5.0f, 0.0f, {1.0f, 0.5f, 0.0f, 1.0f});
  render.SetFramebufferSize({400, 300});  // landscape window: bars left and right
  std::string path = testing::TempDir() + "render_test_shot.png";
  std::string error;
  ASSERT_TRUE(render.Screenshot(path, 2, error)) << error;
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes every pixel four bytes wide whatever the file holds; the number of
  // channels in the file goes to n.
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 2 * 400);
  EXPECT_EQ(h, 2 * 300);
  // Row 300 and column 400 of the 800 by 600 picture: its centre, well inside the playfield, where
  // the camera's background colour shows. The green of 0.5 is 127.5 out of 255 and is rounded up
  // to 128.
  const unsigned char* middle = pixels + 4 * (300 * w + 400);
  EXPECT_EQ(middle[0], 255);
  EXPECT_EQ(middle[1], 128);
  EXPECT_EQ(middle[2], 0);
  stbi_image_free(pixels);
  std::remove(path.c_str());
  // The playfield sits where the window has it, twice as large.
  EXPECT_EQ(null.viewport(), 2 * render.viewport());

  EXPECT_FALSE(render.Screenshot(path, 5, error));
  EXPECT_NE(error.find("1 to 4"), std::string::npos);
  EXPECT_FALSE(render.Screenshot("/nonexistent-dir/shot.png", 1, error));
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos);
  // A system without a renderer has no picture to save, so it must refuse and give a reason.
  RenderSystem headless(engine, nullptr);
  EXPECT_FALSE(headless.Screenshot(path, 1, error));
  EXPECT_FALSE(error.empty());
}

// --- Data ----------------------------------------------------------------------------------

TEST(RenderListTest, PackPremultipliedRoundsAndClamps) {
  struct ColourCase {
    glm::vec4 colour;
    uint32_t packed;
  };
  // Alpha sits in the top byte. For red at half alpha both alpha and red times alpha round to
  // 0x80, hence 0x80000080. In the fourth case 2 is held to 1 and -1 to 0, which gives ff, 00 and
  // 80 from the lowest byte up. A channel that is not a number becomes 0.
  const std::vector<ColourCase> cases = {
      {{1, 1, 1, 1}, 0xffffffffu},
      {{1, 0, 0, 0.5f}, 0x80000080u},  // red in the lowest byte, times alpha
      {{0.2f, 0.4f, 1, 0}, 0x00000000u},
      {{2, -1, 0.5f, 1}, 0xff8000ffu},
      {{NAN, 1, 1, 1}, 0xffffff00u},
  };
  for (const ColourCase& c : cases)
    EXPECT_EQ(engine::PackPremultiplied(c.colour), c.packed) << std::hex << c.packed;
}

TEST(RenderListTest, ClearingAndRefillingKeepsTheBuffersAndNaNDepthCannotBreakTheSort) {
  RenderList list;
  engine::RenderVertex q[4] = {};
  for (auto& v : q) v.color = 0xffffffffu;
  for (int frame = 0; frame < 2; ++frame) {
    // The first round asks for a capacity of at least 0, which always holds. The second asks for
    // what the first one filled in: 100 quads and a triangle make 403 vertices, 101 commands and
    // 603 indices.
    list.Clear();
    // Clearing keeps the storage of the frame before, so a steady frame allocates nothing.
    EXPECT_GE(list.vertices().capacity(), frame * 403u);
    EXPECT_GE(list.commands().capacity(), frame * 101u);
    EXPECT_GE(list.sortedIndices().capacity(), frame * 603u);
    // Every seventh depth is not a number. Such a value compares false with everything, so a sort
    // that used it as it is would have no consistent order.
    for (int i = 0; i < 100; ++i)
      list.AddQuad({0, 0, i % 7 == 0 ? NAN : static_cast<float>(i % 5)}, nullptr, StencilMode::None,
                   q);
    // Indices count from the triangle's own first vertex. That is vertex 400, after 100 quads of
    // four, so 0 and 2 become 400 and 402. It is added last but has order -1, which takes it to
    // the front.
    uint16_t tri[3] = {0, 2, 1};
    list.AddTriangles({0, -1, 0}, nullptr, StencilMode::None, q, 3, tri, 3);
    list.Finish();
    ASSERT_EQ(list.commands().size(), 101u);
    EXPECT_EQ(list.commands()[0].indexCount, 3u);  // order -1 first
    EXPECT_EQ(list.sortedIndices()[0], 400u);      // its indices moved to the front, made absolute
    EXPECT_EQ(list.sortedIndices()[1], 402u);
    EXPECT_EQ(list.batches().size(), 1u);  // null texture is the white one throughout
    EXPECT_EQ(list.batches()[0].texture, engine::WhiteTexture());
    // Starts at 1 to skip the triangle. The comparison fails for anything that is not a number, so
    // passing it also shows that no such depth is left in the sort keys.
    for (size_t i = 1; i + 1 < list.commands().size(); ++i)
      EXPECT_GE(list.commands()[i].key.depth, list.commands()[i + 1].key.depth);
  }
}

TEST_F(RenderTest, DesignerFieldsLoadByTheirNames) {
  // Runs a component's own field list over the given text. Finish comes after all the fields have
  // been read, and an error in the data leaves this function as an exception.
  auto load = [](engine::Component& c, const char* text) {
    nlohmann::json j = nlohmann::json::parse(text);  // the reader keeps pointing into it
    engine::JsonReader reader(j, "test.json", "", nullptr);
    c.Fields(reader);
    reader.Finish();
  };
  GameObject* g = Create("g");
  auto* sprite = g->AddComponent<SpriteRenderer>();
  load(*sprite, R"({"color": "#ff000080", "flipX": true, "flipY": true, "drawMode": 0,
                    "maskInteraction": 2, "sortingLayer": 3, "sortingOrder": -4})");
  // The hex form is red, green, blue, alpha, so the last pair, 80, is 128 out of 255. The mesh
  // below gives its colour as an array of numbers instead; both forms must load.
  EXPECT_EQ(sprite->color, glm::vec4(1, 0, 0, 128.0f / 255.0f));
  EXPECT_TRUE(sprite->flipX && sprite->flipY);
  EXPECT_EQ(sprite->maskInteraction, SpriteMaskInteraction::VisibleOutsideMask);
  EXPECT_EQ(sprite->sortingLayer, 3);
  EXPECT_EQ(sprite->sortingOrder, -4);

  auto* mesh = g->AddComponent<MeshRenderer>();
  load(*mesh, R"({"material": {"color": [0, 1, 0, 1]}, "size": [2, 3], "sortingOrder": 5})");
  EXPECT_EQ(mesh->material.color, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(mesh->size, glm::vec2(2, 3));

  auto* mask = g->AddComponent<SpriteMask>();
  load(*mask, R"({"alphaCutoff": 0.7})");
  EXPECT_FLOAT_EQ(mask->alphaCutoff, 0.7f);

  auto* cam = g->AddComponent<Camera>();
  load(*cam, R"({"orthographic": true, "orthographicSize": 9.6, "aspect": 0.5,
                 "backgroundColor": "#000000ff", "depth": -1})");
  EXPECT_FLOAT_EQ(cam->orthographicSize, 9.6f);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5f);
  EXPECT_FLOAT_EQ(cam->depth, -1.0f);

  // A field the component does not have is an error naming the file.
  try {
    load(*mask, R"({"sortingLayer": 1})");
    // Reached only if the load went through without an exception. Masks do have a sorting layer
    // that code can set, as a test above does, but it cannot come from the data.
    ADD_FAILURE() << "masks have no sorting fields";
  } catch (const engine::DataError& e) {
    EXPECT_EQ(e.file(), "test.json");
  }
}

}  // namespace
