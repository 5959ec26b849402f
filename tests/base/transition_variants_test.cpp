/*
 * Drives the UI, sprite and mesh transition components through their public fields and start
 * calls, and the helpers that pick a component and report its duration. A typical test sets the
 * fields, starts a transition, advances the engine and then reads flags, position, scale and
 * alpha. Reported times are the wait plus the motion time, so the expected numbers follow from the
 * fields set shortly before. The UI slide and group tests share one canvas hierarchy built by a
 * fixture, while the other tests build their own objects. The last test fills the fields by
 * loading JSON scenes instead.
 */
#include <string>
#include <utility>

#include "TransitionFixture.h"
#include "base/effects/BaseTransition.h"
#include "base/effects/BaseTransition2D.h"
#include "base/effects/BaseTransitionUI.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/data/ObjectLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

using base::BaseExtensionsUtilities;
using base::BaseTransition;
using base::BaseTransition2D;
using base::BaseTransitionUI;
using base::BaseUtility;
using base::FlatTransitionType;
using base::TransitionMotion;
using basetest::kEps;
using basetest::kNormal;
using basetest::Pose;
using Ease = base::BaseEasing::EasingType;
using TransitionTest = basetest::TransitionTest;

namespace {

// An object without a transition component still goes on, off or to destruction, but at once, and
// the reported time is 0, so a caller can wait for the returned seconds without asking first
// whether there is a transition.
TEST_F(TransitionTest, HelpersPickTheVariantAndReportTimes) {
  engine::GameObject* plain = Create("plain", false);
  EXPECT_FLOAT_EQ(BaseExtensionsUtilities::TransitionIn(plain, false, true), 0.0f);
  EXPECT_TRUE(plain->activeSelf());
  EXPECT_FALSE(BaseExtensionsUtilities::IsOnTransitionIn(plain));
  EXPECT_FLOAT_EQ(BaseExtensionsUtilities::RemoveWithTransition(plain, true, false), 0.0f);
  EXPECT_TRUE(plain->activeSelf()) << "no transition and no destroy: left as it is";
  EXPECT_FLOAT_EQ(BaseExtensionsUtilities::TransitionOut(plain, false), 0.0f);
  EXPECT_FALSE(plain->activeSelf());
  // The object is already inactive here; removal must still queue it for destruction.
  EXPECT_FLOAT_EQ(BaseExtensionsUtilities::RemoveWithTransition(plain, false, true), 0.0f);
  EXPECT_TRUE(plain->destroyQueued());

  // The UI variant wins over the sprite one on the same object.
  BaseTransition2D* sprite = Sprite("both");
  auto* ui = sprite->gameObject()->AddComponent<BaseTransitionUI>();
  // 0.25 of wait plus 0.5 of motion gives the 0.75 expected below. The sprite component on the
  // same object has a 1 s leave, so an answer taken from it would differ.
  ui->transitionOutWait = 0.25f;
  ui->transitionOutTime = 0.5f;
  sprite->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(BaseExtensionsUtilities::RemoveWithTransition(sprite->gameObject(), true, false),
                  0.75f);
  EXPECT_TRUE(ui->onTransitionOut);
  EXPECT_TRUE(ui->transitionOutDestroy);
  // Only one component may run; otherwise two leaves would act on the same object together.
  EXPECT_FALSE(sprite->onTransitionOut);
  EXPECT_TRUE(BaseExtensionsUtilities::IsOnTransitionOut(sprite->gameObject()));
}

TEST_F(TransitionTest, ShowAllAndRemoveAllCoverTheSubtreeAndReturnTheLongest) {
  engine::GameObject* root = Create("root");
  BaseTransition2D* a = Sprite("a");
  BaseTransition2D* b = Sprite("b");
  a->transform()->SetParent(&root->transform());
  b->transform()->SetParent(a->transform());
  // This makes b the longest enter of the subtree: 0.5 of wait plus 1.0 of motion is the 1.5
  // expected below, against 1.0 for a. The 3.0 of the object outside would show up if the walk
  // left the root.
  b->transitionInWait = 0.5f;
  // Both objects are active before ShowAllWithTransition runs, and their enters must start all the
  // same, although a plain unforced start ignores an object that is already on.
  a->gameObject()->SetActive(true);
  b->gameObject()->SetActive(true);
  BaseTransition2D* outside = Sprite("outside");
  outside->transitionInTime = 3.0f;
  outside->gameObject()->SetActive(true);

  EXPECT_FLOAT_EQ(BaseUtility::ShowAllWithTransition(root), 1.5f);
  EXPECT_TRUE(a->onTransitionIn && b->onTransitionIn);
  EXPECT_FALSE(outside->onTransitionIn);
  // Longer than the 1.5 s enter, so a and b are at rest before the removal begins.
  Seconds(1.6f);

  engine::GameObject* bare = Create("bare");
  // A null root means the whole active scene, so the object outside the root leaves too. With
  // false, an object that has no transition, such as bare, is left alone.
  EXPECT_FLOAT_EQ(BaseUtility::RemoveAllWithTransition(nullptr, false), 1.0f);
  EXPECT_TRUE(a->onTransitionOut && a->transitionOutDestroy);
  EXPECT_TRUE(outside->onTransitionOut);
  EXPECT_FALSE(bare->destroyQueued());
  Seconds(1.1f);
  EXPECT_EQ(engine.scenes().activeScene().Find("root/a"), nullptr) << "leaves destroy at their end";
  EXPECT_NE(engine.scenes().activeScene().Find("bare"), nullptr);
  // With true, objects that have no transition are queued for destruction as well. No leave is
  // left to wait for, so the time is 0.
  EXPECT_FLOAT_EQ(BaseUtility::RemoveAllWithTransition(nullptr, true), 0.0f);
  EXPECT_TRUE(bare->destroyQueued());
}

TEST_F(TransitionTest, CustomStartersAddTheComponentAndRespectRunningTransitions) {
  // The piece starts inactive and has a renderer but no transition, so the pointer returned below
  // must be a component the starter added.
  engine::GameObject* g = Create("piece", false);
  g->AddComponent<engine::SpriteRenderer>();
  BaseTransition2D* t =
      BaseTransition2D::StartTransitionInCustom(g, FlatTransitionType::fade, 0.0f, 0.25f);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->onTransitionIn);
  EXPECT_FLOAT_EQ(t->transitionInTime, 0.25f);
  // While fading in, a custom leave keeps the enter and its old leave settings.
  EXPECT_EQ(
      BaseTransition2D::StartTransitionOutCustom(g, FlatTransitionType::fade, 0.0f, 0.25f, true),
      t);
  EXPECT_TRUE(t->onTransitionIn);
  // 0.5 is the leave time the component came with; if the refused call had written its settings,
  // this would be 0.25 and the destroy flag would be set.
  EXPECT_FLOAT_EQ(t->transitionOutTime, 0.5f);
  EXPECT_FALSE(t->transitionOutDestroy);
  // Nine frames outlast the 0.25 s enter, so the component is idle and the same kind of call is
  // now accepted.
  Step(9);
  BaseTransition2D::StartTransitionOutCustom(g, FlatTransitionType::shrink, 0.0f, 0.25f, true);
  EXPECT_TRUE(t->onTransitionOut);
  EXPECT_TRUE(t->transitionOutDestroy);

  // The UI starter guards the other way: it leaves a running leave alone, not a running enter.
  engine::GameObject* canvas = Create("canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* panel =
      engine.scenes().activeScene().CreateGameObject("panel", canvas, false);
  panel->AddComponent<engine::RectTransform>();
  BaseTransitionUI* ui =
      BaseTransitionUI::StartTransitionInCustom(panel, FlatTransitionType::up, 0.0f, 1.0f);
  EXPECT_TRUE(ui->onTransitionIn);
  BaseTransitionUI::StartTransitionOutCustom(panel, FlatTransitionType::fade, 0.0f, 0.4f, false);
  EXPECT_TRUE(ui->onTransitionOut);
  EXPECT_FALSE(ui->onTransitionIn);
  // This second leave asks for 2.0 s and for destruction; neither value may reach the component
  // while the 0.4 s leave is running.
  BaseTransitionUI::StartTransitionOutCustom(panel, FlatTransitionType::down, 0.0f, 2.0f, true);
  EXPECT_FLOAT_EQ(ui->transitionOutTime, 0.4f) << "the running leave was kept";
  EXPECT_FALSE(ui->transitionOutDestroy);
}

// Builds canvas, box and element, one inside the other. The element stays inactive at anchored
// position (10, 20), so a test can set the transition's fields before anything starts, and each
// slide distance follows from the box around it.
class UITransitionTest : public TransitionTest {
 protected:
  UITransitionTest() {
    canvas = Create("canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* box = engine.scenes().activeScene().CreateGameObject("box", canvas);
    // The sides differ on purpose for the checks: a horizontal slide covers 400 and a vertical one
    // 300, so using the wrong side gives a wrong position.
    box->AddComponent<engine::RectTransform>()->SetSizeDelta({400.0f, 300.0f});
    parentGroup = box->AddComponent<engine::CanvasGroup>();
    element = engine.scenes().activeScene().CreateGameObject("element", box, false);
    rect = element->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({10.0f, 20.0f});
    t = element->AddComponent<BaseTransitionUI>();
    // With linear motion, half of the time is half of the way; the midpoints checked in the slide
    // test depend on it.
    Linear(t);
  }
  engine::GameObject* canvas;
  engine::GameObject* element;
  engine::RectTransform* rect;
  engine::CanvasGroup* parentGroup;
  BaseTransitionUI* t;
};

TEST_F(UITransitionTest, SlidesByTheParentRectangleAndBlocksClicksWhileMoving) {
  EXPECT_FALSE(t->useScaledTime) << "UI runs on real time by default";
  t->transitionInType = FlatTransitionType::left;
  t->transitionInFade = true;
  t->StartTransitionIn(false, true);
  auto* group = element->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr) << "a canvas group is added at the first transition";
  EXPECT_EQ(t->canvasGroup, group);
  // An enter to the left starts one parent width to the right of the resting place, at 10 + 400 =
  // 410, and moves back to 10.
  EXPECT_NEAR(rect->anchoredPosition().x, 10.0f + 400.0f, kEps);
  EXPECT_NEAR(group->alpha, 0.0f, kEps);
  EXPECT_FALSE(group->interactable);
  EXPECT_TRUE(group->ignoreParentGroups);

  engine::Time::SetTimeScale(0.0f);  // paused: the UI keeps moving
  // Half of the 1 s motion from 410 to 10 puts x at 210, even though the time scale is zero.
  Seconds(0.5f);
  EXPECT_NEAR(rect->anchoredPosition().x, 10.0f + 200.0f, kEps);
  // 1.05 s in all, slightly past the end, so the last frame of the motion has surely run.
  Seconds(0.55f);
  EXPECT_NEAR(rect->anchoredPosition().x, 10.0f, kEps);
  EXPECT_NEAR(group->alpha, 1.0f, kEps);
  EXPECT_TRUE(group->interactable);
  EXPECT_FALSE(group->ignoreParentGroups);

  // Each end is the resting place moved by one side of the box: down ends at y = 20 - 300 = -280,
  // up at 320, and right at x = 410.
  const std::pair<FlatTransitionType, glm::vec2> leaves[] = {
      {FlatTransitionType::down, {10.0f, 20.0f - 300.0f}},
      {FlatTransitionType::up, {10.0f, 20.0f + 300.0f}},
      {FlatTransitionType::right, {10.0f + 400.0f, 20.0f}},
  };
  for (const auto& [type, end] : leaves) {
    t->transitionOutType = type;
    t->StartTransitionOut(false);
    Seconds(0.5f);
    // The midpoint between rest and end; for the downward leave y is (20 - 280) / 2 = -130.
    EXPECT_NEAR(rect->anchoredPosition().x, (10.0f + end.x) * 0.5f, kEps);
    EXPECT_NEAR(rect->anchoredPosition().y, (20.0f + end.y) * 0.5f, kEps);
    EXPECT_FALSE(group->interactable);
    Seconds(0.55f);
    EXPECT_FALSE(element->activeSelf());
    // Switching off also puts the element back at rest, so the next leave in the table starts from
    // (10, 20) and not from the previous end.
    EXPECT_NEAR(rect->anchoredPosition().x, 10.0f, kEps);
    EXPECT_TRUE(group->interactable);
    // The finished leave switched the element off; the next one needs it on to have a motion to
    // measure.
    element->SetActive(true);
  }
}

TEST_F(UITransitionTest, KeepsTheElementsOwnGroupFlags) {
  auto* group = element->AddComponent<engine::CanvasGroup>();
  // Both flags get the values a transition uses while it moves, which are the opposite of what
  // remains on a group it added itself. Putting back fixed values instead of the saved ones would
  // therefore fail here.
  group->interactable = false;
  group->ignoreParentGroups = true;
  t->transitionInType = FlatTransitionType::grow;
  t->StartTransitionIn(false, true);
  Seconds(1.05f);
  EXPECT_FALSE(group->interactable);
  EXPECT_TRUE(group->ignoreParentGroups);
  EXPECT_VEC3_NEAR(element->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TransitionTest, MeshVariantFadesTheFirstMeshAndMovesInDepth) {
  engine::GameObject* g = Create("mesh", false);
  engine::GameObject* child = engine.scenes().activeScene().CreateGameObject("quad", g);
  // The renderer sits on a child while the transition is on the parent, so the fade has to look
  // for its mesh below its own object.
  auto* mesh = child->AddComponent<engine::MeshRenderer>();
  // An alpha other than 1 shows that the enter ends at the material's own value and not at full
  // opacity.
  mesh->material.color.a = 0.6f;
  g->transform().SetPosition({0.0f, 0.0f, 1.0f});
  auto* t = g->AddComponent<BaseTransition>();
  EXPECT_TRUE(t->useScaledTime);
  Linear(t);
  t->transitionInFade = true;

  // Types 5 and 6 move along z, starting at 1 + 10 = 11 and 1 - 10 = -9, and type 1 starts at x =
  // 10. All return to (0, 0, 1).
  const std::pair<int, glm::vec3> enters[] = {{5, {0, 0, 11}}, {6, {0, 0, -9}}, {1, {10, 0, 1}}};
  for (const auto& [type, start] : enters) {
    t->transitionInType = static_cast<TransitionMotion>(type);
    t->StartTransitionIn(false, true);
    EXPECT_VEC3_NEAR(g->transform().position(), start);
    EXPECT_NEAR(mesh->material.color.a, 0.0f, kEps);
    Seconds(1.05f);
    EXPECT_VEC3_NEAR(g->transform().position(), glm::vec3(0, 0, 1));
    EXPECT_NEAR(mesh->material.color.a, 0.6f, kEps);
  }
  t->transitionOutType = TransitionMotion::shrinkZ;
  t->StartTransitionOut(false);
  // Half of a linear shrink along z takes that scale from 1 to 0.5 and leaves x and y alone.
  Seconds(0.5f);
  EXPECT_VEC3_NEAR(g->transform().localScale(), glm::vec3(1.0f, 1.0f, 0.5f));
  t->transitionInType = TransitionMotion::rotateY_CC;
  // The shrink is still half done when this enter starts. It must first restore the scale to 1 and
  // only then turn the object to its start angle of 0 - 180 = -180.
  t->StartTransitionIn(false, true);
  EXPECT_VEC3_NEAR(g->transform().localEulerAngles(), glm::vec3(0.0f, -180.0f, 0.0f));
  EXPECT_VEC3_NEAR(g->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TransitionTest, DesignerDataBindsAndRejectsUnknownTypes) {
  // Enum fields are plain numbers in the data, so the numbers are part of the file format:
  // renumbering an enum would change what existing scenes mean. Here 4 must arrive as up and 24 as
  // EaseOutBack.
  const char* good = R"({"name": "s", "objects": [{"name": "t", "components": [
      {"type": "BaseTransition2D", "transitionInType": 4, "transitionInTime": 0.75,
       "transitionInEasingType": 24, "transitionOutDestroy": true, "useScaledTime": false}]}]})";
  engine::Scene scene("s", false);
  engine::LoadSceneJson(nlohmann::json::parse(good), "good.json", scene);
  auto* t = scene.Find("t")->GetComponent<BaseTransition2D>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->transitionInType, FlatTransitionType::up);
  EXPECT_FLOAT_EQ(t->transitionInTime, 0.75f);
  EXPECT_EQ(t->transitionInEasingType, Ease::EaseOutBack);
  EXPECT_TRUE(t->transitionOutDestroy);
  EXPECT_FALSE(t->useScaledTime);

  // 14 is one past the last leave type, the nearest value the loader has to refuse.
  const char* bad = R"({"name": "s", "objects": [{"name": "t", "components": [
      {"type": "BaseTransitionUI", "transitionOutType": 14}]}]})";
  engine::Scene other("s", false);
  try {
    engine::LoadSceneJson(nlohmann::json::parse(bad), "bad.json", other);
    // Reached only if loading did not throw; without it, accepting the value would pass unnoticed.
    ADD_FAILURE() << "an unknown leave type loaded";
  } catch (const engine::DataError& e) {
    // The error has to name the field, the allowed range and the value found, so that the entry
    // can be located in the data.
    EXPECT_NE(std::string(e.what()).find("transitionOutType"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("0 to 13, got 14"), std::string::npos) << e.what();
  }
}

}  // namespace
