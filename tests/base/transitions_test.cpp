#include <string>

#include "TransitionFixture.h"
#include "base/effects/BaseTransition2D.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/Objects.h"

using base::BaseExtensionsUtilities;
using base::BaseTransition2D;
using basetest::kEps;
using basetest::kNormal;
using basetest::Pose;
using In2D = BaseTransition2D::Transition2DInType;
using Out2D = BaseTransition2D::Transition2DOutType;
using TransitionTest = basetest::TransitionTest;

namespace {

struct MotionCase {
  int type;
  glm::vec3 pos, angle, scale;  // the other pose
};

// Type 0 is the fade: it fades even with the fade flag off.
Pose Other(const MotionCase& c) {
  return {c.pos, c.angle, c.scale, c.type == 0 ? 0.0f : kNormal.alpha};
}

const glm::vec3 P = kNormal.pos, A = kNormal.angle, S = kNormal.scale;

TEST_F(TransitionTest, EveryEnterTypeStartsFromItsPoseAndEndsInTheNormalPose) {
  const MotionCase cases[] = {
      {0, P, A, S},                          // fade: no motion
      {1, P + glm::vec3(10, 0, 0), A, S},    // left: comes in leftward
      {2, P - glm::vec3(10, 0, 0), A, S},    // right
      {3, P + glm::vec3(0, 10, 0), A, S},    // down
      {4, P - glm::vec3(0, 10, 0), A, S},    // up
      {5, P, A, glm::vec3(0)},               // grow
      {6, P, A, {0, S.y, S.z}},              // growX
      {7, P, A, {S.x, 0, S.z}},              // growY
      {8, P, A + glm::vec3(180, 0, 0), S},   // rotateX
      {9, P, A - glm::vec3(180, 0, 0), S},   // rotateX_CC
      {10, P, A + glm::vec3(0, 180, 0), S},  // rotateY
      {11, P, A - glm::vec3(0, 180, 0), S},  // rotateY_CC
      {12, P, A + glm::vec3(0, 0, 180), S},  // rotateZ
      {13, P, A - glm::vec3(0, 0, 180), S},  // rotateZ_CC
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE("enter type " + std::to_string(c.type));
    BaseTransition2D* t = Sprite();
    t->transitionInType = static_cast<In2D>(c.type);
    engine::GameObject* g = t->gameObject();

    t->StartTransitionIn(false, false);
    EXPECT_TRUE(g->activeSelf());
    EXPECT_TRUE(t->onTransitionIn);
    ExpectPose(PoseOf(g), Other(c), "at the start");
    Seconds(0.5f);
    ExpectPose(PoseOf(g), Lerp(Other(c), kNormal, 0.5f), "half way");
    Seconds(0.55f);
    EXPECT_FALSE(t->onTransitionIn);
    EXPECT_TRUE(g->activeInHierarchy());
    ExpectPose(PoseOf(g), kNormal, "at the end");
    engine::Destroy(g);
  }
}

TEST_F(TransitionTest, EveryLeaveTypeMovesToItsPoseThenSwitchesOffRestored) {
  const MotionCase cases[] = {
      {0, P, A, S},
      {1, P - glm::vec3(10, 0, 0), A, S},   // left: leaves leftward
      {2, P + glm::vec3(10, 0, 0), A, S},   // right
      {3, P - glm::vec3(0, 10, 0), A, S},   // down
      {4, P + glm::vec3(0, 10, 0), A, S},   // up
      {5, P, A, glm::vec3(0)},              // shrink
      {6, P, A, {0, S.y, S.z}},             // shrinkX
      {7, P, A, {S.x, 0, S.z}},             // shrinkY
      {8, P, A - glm::vec3(180, 0, 0), S},  // rotateX: a plain half-turn decreases
      {9, P, A + glm::vec3(180, 0, 0), S},  // rotateX_CC
      {10, P, A - glm::vec3(0, 180, 0), S},
      {11, P, A + glm::vec3(0, 180, 0), S},
      {12, P, A - glm::vec3(0, 0, 180), S},
      {13, P, A + glm::vec3(0, 0, 180), S},
  };
  for (const MotionCase& c : cases) {
    SCOPED_TRACE("leave type " + std::to_string(c.type));
    BaseTransition2D* t = Sprite();
    t->transitionOutType = static_cast<Out2D>(c.type);
    engine::GameObject* g = t->gameObject();
    g->SetActive(true);

    t->StartTransitionOut(false);
    EXPECT_TRUE(t->onTransitionOut);
    ExpectPose(PoseOf(g), kNormal, "at the start");
    Seconds(0.5f);
    ExpectPose(PoseOf(g), Lerp(kNormal, Other(c), 0.5f), "half way");
    Seconds(0.55f);
    EXPECT_FALSE(t->onTransitionOut);
    EXPECT_FALSE(g->activeSelf());
    ExpectPose(PoseOf(g), kNormal, "restored for the next appearance");
    engine::Destroy(g);
  }
}

TEST_F(TransitionTest, FadeFollowsTheInOutCubicWhateverTheMotionCurve) {
  BaseTransition2D* t = Sprite();
  t->transitionInType = In2D::left;
  t->transitionInFade = true;
  engine::GameObject* g = t->gameObject();
  t->StartTransitionIn(false, true);
  EXPECT_NEAR(PoseOf(g).alpha, 0.0f, kEps) << "faded out at once";
  Seconds(0.2f);
  // Linear motion is a fifth of the way back; the alpha is 4t^3 of the way up.
  EXPECT_NEAR(PoseOf(g).pos.x, P.x + 10.0f * 0.8f, kEps);
  EXPECT_NEAR(PoseOf(g).alpha, kNormal.alpha * 4.0f * 0.008f, kEps);

  Seconds(1.0f);
  t->transitionOutFade = true;
  t->StartTransitionOut(false);
  EXPECT_NEAR(PoseOf(g).alpha, kNormal.alpha, kEps) << "a leave fades from what shows now";
  Seconds(0.8f);
  EXPECT_NEAR(PoseOf(g).alpha, kNormal.alpha * 4.0f * 0.008f, kEps) << "the same curve, mirrored";
  Seconds(0.3f);
  EXPECT_FALSE(g->activeSelf());
  EXPECT_NEAR(PoseOf(g).alpha, kNormal.alpha, kEps) << "alpha back to the saved value";
}

TEST_F(TransitionTest, AnEnterDuringALeaveRestoresFirstThenEntersFromTheNewStart) {
  BaseTransition2D* t = Sprite();
  t->transitionOutType = Out2D::right;
  t->transitionInType = In2D::down;
  t->transitionOutFade = true;
  engine::GameObject* g = t->gameObject();
  g->SetActive(true);
  t->StartTransitionOut(false);
  Seconds(0.5f);
  ASSERT_GT(PoseOf(g).pos.x, P.x + 4.0f);

  t->StartTransitionIn(false, true);
  EXPECT_FALSE(t->onTransitionOut);
  EXPECT_TRUE(t->onTransitionIn);
  // From the normal pose, not from half way right: only y is off, and the alpha is back.
  ExpectPose(PoseOf(g), {P + glm::vec3(0, 10, 0), A, S, kNormal.alpha}, "new start pose");
  Seconds(1.05f);
  EXPECT_TRUE(g->activeSelf());
  ExpectPose(PoseOf(g), kNormal, "entered");

  // And the other way round: a leave during an enter.
  t->StartTransitionIn(false, true);
  Seconds(0.5f);
  t->StartTransitionOut(false);
  EXPECT_FALSE(t->onTransitionIn);
  EXPECT_TRUE(t->onTransitionOut);
  ExpectPose(PoseOf(g), kNormal, "leave starts from the restored pose");

  // An unforced enter during a leave only calls the leave off: the object was still active.
  Seconds(0.5f);
  t->StartTransitionIn(false, false);
  EXPECT_FALSE(t->onTransitionOut || t->onTransitionIn);
  EXPECT_TRUE(g->activeSelf());
  ExpectPose(PoseOf(g), kNormal, "leave called off");
}

TEST_F(TransitionTest, WaitsHoldTheStartPoseAndSkippingThemStillReportsTheirTime) {
  BaseTransition2D* t = Sprite();
  t->transitionInType = In2D::up;
  t->transitionInWait = 0.5f;
  engine::GameObject* g = t->gameObject();

  EXPECT_FLOAT_EQ(BaseExtensionsUtilities::TransitionIn(g, false, true), 1.5f);
  Seconds(0.4f);
  EXPECT_NEAR(PoseOf(g).pos.y, P.y - 10.0f, kEps) << "nothing moves during the wait";
  Seconds(0.6f);
  EXPECT_NEAR(PoseOf(g).pos.y, P.y - 5.0f, kEps);
  Seconds(0.6f);
  EXPECT_FALSE(t->onTransitionIn);

  g->SetActive(false);
  EXPECT_FLOAT_EQ(BaseExtensionsUtilities::TransitionIn(g, true, true), 1.5f)
      << "skipped wait still counts";
  Seconds(0.5f);
  EXPECT_NEAR(PoseOf(g).pos.y, P.y - 5.0f, kEps) << "the motion started at once";

  t->transitionOutWait = 0.25f;
  t->transitionOutTime = 0.0f;
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(BaseExtensionsUtilities::TransitionOut(g, false), 0.25f);
  EXPECT_TRUE(g->activeSelf()) << "a wait alone still holds the object";
  Seconds(0.3f);
  EXPECT_FALSE(g->activeSelf());
}

// Leaving in a hurry: a leave still in its wait moves at once, an object not yet shown by its
// enter goes off without first popping into its normal pose, and the seconds left come back.
TEST_F(TransitionTest, LeavingNowSkipsWhatIsLeftOfTheWait) {
  BaseTransition2D* t = Sprite();
  engine::GameObject* g = t->gameObject();
  t->transitionOutType = Out2D::up;
  t->transitionOutWait = 2.0f;
  t->transitionOutTime = 1.0f;
  g->SetActive(true);
  BaseExtensionsUtilities::TransitionOut(g, false);
  Seconds(0.5f);
  EXPECT_NEAR(t->LeaveNow(), 1.0f, kEps);
  Seconds(0.5f);
  EXPECT_NEAR(PoseOf(g).pos.y, P.y + 5.0f, kEps) << "half way up half a second later";
  EXPECT_NEAR(t->LeaveNow(), 0.5f, kEps) << "a moving leave goes on as it was";
  Seconds(0.6f);
  EXPECT_FALSE(g->activeSelf());

  // Not yet shown: its enter still waits.
  t->transitionInType = In2D::up;
  t->transitionInWait = 1.0f;
  BaseExtensionsUtilities::TransitionIn(g, false, true);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(t->LeaveNow(), 0.0f);
  EXPECT_FALSE(g->activeSelf());
  EXPECT_NEAR(PoseOf(g).pos.y, P.y, kEps) << "back in its normal pose for the next time";
  EXPECT_FLOAT_EQ(t->LeaveNow(), 0.0f) << "nothing to leave when off";
}

TEST_F(TransitionTest, InstantTransitionsAndIgnoredStarts) {
  BaseTransition2D* t = Sprite();
  t->transitionInTime = 0.0f;
  t->transitionInType = In2D::grow;
  engine::GameObject* g = t->gameObject();
  EXPECT_FLOAT_EQ(BaseExtensionsUtilities::TransitionIn(g, false, false), 0.0f);
  EXPECT_FALSE(t->onTransitionIn) << "completed inside the start";
  ExpectPose(PoseOf(g), kNormal, "normal pose at once");

  // Already active and not forced: nothing happens, but the time is reported all the same.
  t->transitionInTime = 1.0f;
  EXPECT_FLOAT_EQ(BaseExtensionsUtilities::TransitionIn(g, false, false), 1.0f);
  EXPECT_FALSE(t->onTransitionIn);
  ExpectPose(PoseOf(g), kNormal, "untouched");

  // A leave asked of an object that is off in the hierarchy happens at once.
  engine::GameObject* parent = Create("parent");
  g->transform().SetParent(&parent->transform());
  parent->SetActive(false);
  t->transitionOutDestroy = true;
  EXPECT_FLOAT_EQ(BaseExtensionsUtilities::TransitionOut(g, false), 1.0f);
  EXPECT_FALSE(g->activeSelf());
  EXPECT_TRUE(g->destroyQueued());
}

TEST_F(TransitionTest, AutoStartRules) {
  // Enter at creation, and with the leave autostart the leave follows the enter.
  BaseTransition2D* both = Sprite("both");
  both->transitionInAutoStart = both->transitionOutAutoStart = true;
  both->transitionInTime = both->transitionOutTime = 0.5f;
  both->gameObject()->SetActive(true);
  EXPECT_TRUE(both->onTransitionIn);
  Seconds(0.55f);
  EXPECT_FALSE(both->onTransitionIn);
  EXPECT_TRUE(both->onTransitionOut);
  Seconds(0.55f);
  EXPECT_FALSE(both->gameObject()->activeSelf());

  // Only the leave autostart: it leaves at creation.
  BaseTransition2D* out = Sprite("out");
  out->transitionOutAutoStart = true;
  out->gameObject()->SetActive(true);
  EXPECT_TRUE(out->onTransitionOut);

  // Autostart happens once, at creation, not at every switch-on.
  BaseTransition2D* once = Sprite("once");
  once->transitionInAutoStart = true;
  once->transitionInTime = 0.0f;
  once->gameObject()->SetActive(true);
  once->gameObject()->SetActive(false);
  once->transitionInTime = 1.0f;
  once->gameObject()->SetActive(true);
  EXPECT_FALSE(once->onTransitionIn);
}

TEST_F(TransitionTest, SwitchingOffMidTransitionRestoresAndFinishesTheLeave) {
  BaseTransition2D* t = Sprite();
  t->transitionInType = In2D::grow;
  t->transitionOutType = Out2D::left;
  t->transitionInFade = true;
  engine::GameObject* g = t->gameObject();
  t->StartTransitionIn(false, true);
  Seconds(0.3f);
  g->SetActive(false);
  EXPECT_FALSE(t->onTransitionIn);
  ExpectPose(PoseOf(g), kNormal, "enter cut short");

  // A leave cut short by the parent going off: the object ends off itself, as the leave would
  // have left it.
  engine::GameObject* parent = Create("parent");
  g->transform().SetParent(&parent->transform());
  g->SetActive(true);
  t->StartTransitionOut(false);
  Seconds(0.3f);
  parent->SetActive(false);
  EXPECT_FALSE(t->onTransitionOut);
  EXPECT_FALSE(g->activeSelf());
  ExpectPose(PoseOf(g), kNormal, "leave cut short");

  // With destruction set, the cut-short leave still destroys the object.
  parent->SetActive(true);
  g->SetActive(true);
  t->transitionOutDestroy = true;
  t->StartTransitionOut(false);
  Seconds(0.3f);
  g->SetActive(false);
  Step(2);
  EXPECT_EQ(engine.scenes().activeScene().Find("parent/sprite"), nullptr);
}

TEST_F(TransitionTest, ASceneSwitchDuringADestroyingLeaveIsSafe) {
  engine.scenes().RegisterScene("Next", [](engine::Scene& s) { s.CreateGameObject("next"); });
  BaseTransition2D* t = Sprite();
  engine::GameObject* holder = Create("holder");
  t->transform()->SetParent(&holder->transform());
  t->gameObject()->SetActive(true);
  BaseExtensionsUtilities::RemoveWithTransition(t->gameObject(), true, false);
  Seconds(0.2f);
  engine.scenes().LoadScene("Next");
  Step(3);  // the old scene is cleared while the leave runs: nothing may be destroyed twice
  EXPECT_NE(engine.scenes().activeScene().Find("next"), nullptr);
}
}  // namespace
