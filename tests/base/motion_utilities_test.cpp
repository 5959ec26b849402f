/*
 * Checks the helpers for colours, child objects, lists, camera extents and the safe area of the
 * screen. Each test builds a small scene by hand, calls the helpers and reads the objects back, in
 * most cases without running a frame. Frames are stepped only where removed children have to
 * disappear for good. Empty lists, null pointers and missing parts are passed in as well, since
 * the helpers must put up with them.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "BaseFixture.h"
#include "base/extensions/BaseExtensionsColor.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/Objects.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using base::BaseExtensionsColor;
using base::BaseExtensionsUtilities;
using base::BaseUtility;

namespace {

class MotionUtilitiesTest : public basetest::BaseFixture {};

TEST_F(MotionUtilitiesTest, ColourHelpersFindTheFirstPartAndSetOrAdd) {
  engine::GameObject* root = Create("root");
  EXPECT_EQ(BaseExtensionsColor::GetSpriteColor(root), glm::vec4(0.0f))
      << "none: transparent black";
  BaseExtensionsColor::SetSpriteColor(root, glm::vec4(1.0f));  // nothing to set, no harm
  BaseExtensionsColor::SetSpriteColor(nullptr, glm::vec4(1.0f));

  // The root itself has nothing to colour, so the helpers must search below it, and the child they
  // find is switched off.
  engine::GameObject* hidden =
      engine.scenes().activeScene().CreateGameObject("hidden", root, false);
  auto* sprite = hidden->AddComponent<engine::SpriteRenderer>();
  hidden->AddComponent<engine::MeshRenderer>();
  sprite->color = {0.2f, 0.3f, 0.4f, 0.5f};
  EXPECT_EQ(BaseExtensionsColor::GetSpriteColor(root), sprite->color)
      << "a child that is off still counts";

  // With the last argument true the values are added: red becomes 0.2 + 0.1 = 0.3 and blue 0.4 +
  // 0.1 = 0.5.
  BaseExtensionsColor::SetSpriteColorRGB(root, 0.1f, 0.1f, 0.1f, true);
  BaseExtensionsColor::SetSpriteColorAlpha(root, 0.0f, true);
  EXPECT_NEAR(sprite->color.r, 0.3f, 1e-6f);
  EXPECT_NEAR(sprite->color.b, 0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.5f) << "adding 0 changes nothing";
  // Without that argument the values replace the old ones. Setting the RGB part afterwards must
  // leave the new alpha of 0.9 alone.
  BaseExtensionsColor::SetSpriteColorAlpha(root, 0.9f);
  BaseExtensionsColor::SetSpriteColorRGB(root, 1.0f, 0.0f, 0.0f);
  EXPECT_EQ(sprite->color, glm::vec4(1.0f, 0.0f, 0.0f, 0.9f));

  BaseExtensionsColor::SetMeshColor(root, {0.0f, 1.0f, 0.0f, 1.0f});
  // Adds -0.25 to the mesh's alpha of 1, which gives 0.75. The sprite on the same object keeps its
  // own 0.9, as the last check of this test shows.
  BaseExtensionsColor::SetMeshColorAlpha(root, -0.25f, true);
  EXPECT_EQ(BaseExtensionsColor::GetMeshColor(root), glm::vec4(0.0f, 1.0f, 0.0f, 0.75f));

  // The UI family prefers a sprite renderer and falls back to the image.
  engine::GameObject* icon = Create("icon");
  auto* image = icon->AddComponent<engine::Image>();
  BaseExtensionsColor::SetUIColor(icon, {0.5f, 0.5f, 0.5f, 1.0f});
  BaseExtensionsColor::SetColorUIAlpha(icon, 0.5f);
  EXPECT_EQ(image->color, glm::vec4(0.5f, 0.5f, 0.5f, 0.5f));
  // The root has a sprite renderer below it, so that one is coloured, and its alpha stays at 0.9.
  BaseExtensionsColor::SetUIColorRGB(root, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(BaseExtensionsColor::GetUIColor(root), glm::vec4(0.0f, 0.0f, 1.0f, 0.9f));
}

TEST_F(MotionUtilitiesTest, ChildFunctions) {
  engine::GameObject* parent = Create("parent");
  std::vector<engine::GameObject*> kids;
  for (int i = 0; i < 3; ++i)
    kids.push_back(
        engine.scenes().activeScene().CreateGameObject("kid" + std::to_string(i), parent));
  BaseExtensionsUtilities::ActivateChilds(parent, false);
  for (auto* k : kids) EXPECT_FALSE(k->activeSelf());
  BaseExtensionsUtilities::ActivateChilds(parent, true);
  for (auto* k : kids) EXPECT_TRUE(k->activeSelf());

  // With false the children are only queued for destruction, so the parent still counts all three
  // until the frame has run.
  BaseExtensionsUtilities::RemoveChilds(parent, false);
  EXPECT_EQ(parent->transform().childCount(), 3u) << "gone at the end of the frame";
  Step();
  EXPECT_EQ(parent->transform().childCount(), 0u);

  engine::GameObject* other = engine.scenes().activeScene().CreateGameObject("other", parent);
  // With true the child is detached and switched off at once, but the scene lets go of it only
  // after the next frame. Code that counts children right after the removal needs this form.
  BaseExtensionsUtilities::RemoveChilds(parent, true);
  EXPECT_EQ(parent->transform().childCount(), 0u) << "gone at once";
  EXPECT_FALSE(other->activeInHierarchy());
  Step();
  EXPECT_EQ(engine.scenes().activeScene().Find("other"), nullptr);
  BaseExtensionsUtilities::RemoveChilds(nullptr, true);
}

TEST_F(MotionUtilitiesTest, ListFunctions) {
  std::vector<int> empty;
  // An empty or null list gives the element type's zero value: 0 for int, a null pointer for
  // object pointers.
  EXPECT_EQ(BaseExtensionsUtilities::GetRandomElement(empty), 0);
  // The element type is spelled out because the compiler cannot deduce it from nullptr.
  EXPECT_EQ(BaseExtensionsUtilities::GetRandomElement<engine::GameObject*>(nullptr), nullptr);
  BaseExtensionsUtilities::Shuffle(empty);
  BaseExtensionsUtilities::Shuffle<int>(nullptr);

  std::vector<int> one{7};
  BaseExtensionsUtilities::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});

  // Each value equals its index, so a drawn value can serve directly as the index of its tally.
  std::vector<int> many{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<int> seen(10, 0);
  for (int i = 0; i < 500; ++i)
    ++seen[static_cast<size_t>(BaseExtensionsUtilities::GetRandomElement(many))];
  // 500 draws over ten values average 50 each, so a fair draw hardly ever falls to 20.
  for (int s : seen) EXPECT_GT(s, 20) << "every index is drawn";
  std::vector<int> shuffled = many;
  BaseExtensionsUtilities::Shuffle(shuffled);
  // A fair shuffle would leave ten values in their old order only once in 10! = 3,628,800 times.
  EXPECT_NE(shuffled, many);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, many) << "a permutation";

  // 7 is already in the list and is not added again; 8 is new and goes to the end.
  BaseExtensionsUtilities::AddSingle(one, 7);
  BaseExtensionsUtilities::AddSingle(one, 8);
  EXPECT_EQ(one, (std::vector<int>{7, 8}));

  int a = 1, b = 2;
  // Nulls stand at both ends and side by side in the middle, and the pointers that remain must
  // keep their order.
  std::vector<int*> pointers{nullptr, &a, nullptr, nullptr, &b, nullptr};
  BaseExtensionsUtilities::ClearNulls(pointers);
  EXPECT_EQ(pointers, (std::vector<int*>{&a, &b}));
}

TEST_F(MotionUtilitiesTest, CameraExtents) {
  auto* camera = Create("camera")->AddComponent<engine::Camera>();
  // The orthographic size is half the height, so the view is 16 high and, at an aspect of 0.5, 8
  // wide.
  camera->orthographicSize = 8.0f;
  camera->SetAspect(0.5f);
  camera->transform()->SetPosition({2.0f, 3.0f, -10.0f});
  EXPECT_EQ(BaseUtility::GetCameraWorldSize(camera), glm::vec2(8.0f, 16.0f));
  EXPECT_EQ(BaseUtility::GetCameraWorldHalfSize(camera), glm::vec2(4.0f, 8.0f));
  // The edges are the camera's position plus or minus the half size: 2 - 4 = -2 on the left and 3
  // + 8 = 11 at the top.
  EXPECT_FLOAT_EQ(BaseUtility::GetCameraWorldLeft(camera), -2.0f);
  EXPECT_FLOAT_EQ(BaseUtility::GetCameraWorldRight(camera), 6.0f);
  EXPECT_FLOAT_EQ(BaseUtility::GetCameraWorldBottom(camera), -5.0f);
  EXPECT_FLOAT_EQ(BaseUtility::GetCameraWorldTop(camera), 11.0f);

  // A perspective camera has no fixed extent, so its size is zero and the edges fall together on
  // its position.
  camera->orthographic = false;
  EXPECT_EQ(BaseUtility::GetCameraWorldSize(camera), glm::vec2(0.0f));
  EXPECT_FLOAT_EQ(BaseUtility::GetCameraWorldLeft(camera), 2.0f);
  EXPECT_FLOAT_EQ(BaseUtility::GetCameraWorldTop(camera), 3.0f);
}

TEST_F(MotionUtilitiesTest, SafeAreaWrapperCoversTheSafeRectangle) {
  platform.SetScreenSize({1080, 2340});
  // The rectangle leaves 90 pixels free at the bottom and 2340 - 90 - 2106 = 144 at the top.
  platform.SetSafeArea({0.0f, 90.0f, 1080.0f, 2106.0f});  // notch at the top, bar at the bottom
  const engine::Rect safe = BaseUtility::GetAdjustedSafeArea();
  EXPECT_EQ(safe, engine::Rect(0.0f, 90.0f, 1080.0f, 2106.0f));

  // One canvas scale and extra scale, with the position, size and scale the wrapper should end up
  // with.
  struct Case {
    glm::vec3 canvasScale;
    float scale;
    glm::vec2 pos, size;
    float s;
  };
  // The safe height is 0.9 of the screen's. The wrapper shrinks by that and its size grows to
  // match: 1080 / 0.9 = 1200 wide, which at scale 0.9 covers 1080 again.
  const float s = 2106.0f / 2340.0f;
  // In the last case the canvas scale is divided out first: y is 90 / 0.5 = 180, the width 1080 /
  // 2 = 540 and the height 2106 / 0.5 = 4212. The wrapper's scale is 0.9 * 0.5 = 0.45, so the size
  // becomes 1200 by 9360.
  const Case cases[] = {
      {{1.0f, 1.0f, 1.0f}, 1.0f, {0.0f, 90.0f}, {1080.0f / s, 2106.0f / s}, s},
      {{0.0f, 0.0f, 1.0f}, 1.0f, {0.0f, 90.0f}, {1080.0f / s, 2106.0f / s}, s},  // 0 counts as 1
      {{2.0f, 0.5f, 1.0f},
       0.5f,
       {0.0f, 180.0f},
       {540.0f / (s * 0.5f), 4212.0f / (s * 0.5f)},
       s * 0.5f},
  };
  for (const Case& c : cases) {
    engine::GameObject* canvas = Create("canvas");
    canvas->transform().SetLocalScale(c.canvasScale);
    engine::GameObject* wrapper = engine.scenes().activeScene().CreateGameObject("wrapper", canvas);
    auto* rect = wrapper->AddComponent<engine::RectTransform>();
    BaseUtility::ResizeSafeAreaWrapper(canvas, rect, c.scale);
    EXPECT_NEAR(rect->anchoredPosition().x, c.pos.x, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition().y, c.pos.y, 1e-3f);
    EXPECT_NEAR(rect->sizeDelta().x, c.size.x, 1e-2f);
    EXPECT_NEAR(rect->sizeDelta().y, c.size.y, 1e-2f);
    EXPECT_NEAR(wrapper->transform().localScale().x, c.s, 1e-6f);
    EXPECT_NEAR(wrapper->transform().localScale().y, c.s, 1e-6f);
    EXPECT_FLOAT_EQ(wrapper->transform().localScale().z, 1.0f);
    engine::Destroy(canvas);
  }

  // Missing pieces or an empty screen leave everything alone.
  engine::GameObject* canvas = Create("canvas");
  auto* rect = engine.scenes()
                   .activeScene()
                   .CreateGameObject("w", canvas)
                   ->AddComponent<engine::RectTransform>();
  // A size that no calculation here would produce, so any write to the rectangle shows up.
  rect->SetSizeDelta({10.0f, 10.0f});
  BaseUtility::ResizeSafeAreaWrapper(nullptr, rect, 1.0f);
  BaseUtility::ResizeSafeAreaWrapper(canvas, nullptr, 1.0f);
  // With a screen height of 0 the ratio of safe height to screen height cannot be formed.
  platform.SetScreenSize({0, 0});
  BaseUtility::ResizeSafeAreaWrapper(canvas, rect, 1.0f);
  EXPECT_EQ(rect->sizeDelta(), glm::vec2(10.0f, 10.0f));
}

}  // namespace
