/*
 * Checks how a transform turns its local position, angles and scale into world values and back.
 * The tests build small parent chains, change them through the setters, and compare what they read
 * with numbers worked out by hand or with matrices and quaternions composed directly in glm. Some
 * read a value before changing something above it, so that a result kept from the earlier read
 * would show up as wrong. Reparenting, inherited activity, sibling order and path lookup come
 * last.
 */
#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "TestEngine.h"

using engine::GameObject;
using enginetest::EngineFixture;

namespace {

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  // The comparison runs per component, so one component off by eps or more is enough to fail. The
  // failure text carries both vectors, which a bare EXPECT_TRUE on a bool could not show.
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

class TransformTest : public EngineFixture {};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
  GameObject* root = Create("Root");
  GameObject* arm = Create("Arm", root);
  GameObject* hand = Create("Hand", arm);
  root->transform().SetLocalPosition({10, 0, 0});
  root->transform().SetLocalScale({2, 2, 1});
  arm->transform().SetLocalEulerAngles({0, 0, 90});
  hand->transform().SetLocalPosition({1, 0, 0});

  // (1, 0) turned 90 degrees about Z is (0, 1), scaled by 2, moved by 10.
  EXPECT_TRUE(Near(hand->transform().position(), {10, 2, 0}));
  EXPECT_TRUE(Near(hand->transform().eulerAngles(), {0, 0, 90}));
  EXPECT_TRUE(Near(hand->transform().lossyScale(), {2, 2, 1}));
  EXPECT_TRUE(Near(hand->transform().InverseTransformPoint({10, 2, 0}), {0, 0, 0}));

  // Moving the root moves the cached world position of the grandchild.
  root->transform().SetLocalPosition({0, 0, 0});
  EXPECT_TRUE(Near(hand->transform().position(), {0, 2, 0}));
  // Setting a world position runs the chain backwards: (4, 4) halved by the root's scale is (2,
  // 2), and turned back by the arm's 90 degrees it is (2, -2).
  hand->transform().SetPosition({4, 4, 0});
  EXPECT_TRUE(Near(hand->transform().localPosition(), {2, -2, 0}));
}

// World matrices, their inverses and turns are kept between reads: every change above a
// transform, and every change of its own, has to reach what it reads next.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeAbove) {
  GameObject* root = Create("Root");
  GameObject* child = Create("Child", root);
  root->transform().SetLocalPosition({5, 0, 0});
  child->transform().SetLocalPosition({1, 0, 0});
  // These two reads come before the turn below, so that an inverse and an angle are already there
  // to go stale.
  EXPECT_TRUE(Near(root->transform().InverseTransformPoint({6, 0, 0}), {1, 0, 0}));
  EXPECT_TRUE(Near(child->transform().eulerAngles(), {0, 0, 0}));

  root->transform().SetLocalEulerAngles({0, 0, 90});
  // (5, 1) less the root's (5, 0) is (0, 1), which turned back by 90 degrees is (1, 0). An inverse
  // from before the turn would still answer (0, 1, 0).
  EXPECT_TRUE(Near(root->transform().InverseTransformPoint({5, 1, 0}), {1, 0, 0}))
      << "the inverse follows a turn";
  EXPECT_TRUE(Near(child->transform().eulerAngles(), {0, 0, 90})) << "so does the child's turn";
  EXPECT_TRUE(Near(child->transform().position(), {5, 1, 0}));

  root->transform().SetLocalScale({2, 2, 1});
  // World (5, 4) less (5, 0) is (0, 4), turned back (4, 0), and halved by the new scale (2, 0).
  child->transform().SetPosition({5, 4, 0});
  EXPECT_TRUE(Near(child->transform().localPosition(), {2, 0, 0})) << "placed through the inverse";

  // Writing back the value already there changes nothing; a new one still does.
  child->transform().SetLocalEulerAngles(child->transform().localEulerAngles());
  child->transform().SetLocalPosition({2, 0, 0});
  EXPECT_TRUE(Near(child->transform().position(), {5, 4, 0}));
  child->transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(Near(child->transform().eulerAngles(), {0, 0, 180}));
  // The child turns (1, 0) into (0, 1) and moves it to (2, 1); the root doubles that to (4, 2),
  // turns it to (-2, 4) and adds 5 to x.
  EXPECT_TRUE(Near(child->transform().TransformPoint({1, 0, 0}), {3, 4, 0}));
}

TEST_F(TransformTest, RotationAboutYFoldsTheXAxisInDepth) {
  GameObject* card = Create("Card");
  GameObject* corner = Create("Corner", card);
  corner->transform().SetLocalPosition({1, 0, 0});
  card->transform().SetLocalEulerAngles({0, 90, 0});
  // A card flipping about Y: its right edge goes into depth, so its on-screen width is zero.
  EXPECT_TRUE(Near(corner->transform().position(), {0, 0, -1}));
}

// Turns about Z alone take a shortcut past quaternions; whatever the chain above, a child's world
// matrix and world angles must come out as the full composition of every level gives them.
TEST_F(TransformTest, FlatTurnsAgreeWithTheFullComposition) {
  struct Level {
    glm::vec3 position, euler, scale;
  };
  struct Case {
    const char* what;
    Level parent, child;
  };
  // Turns about Z alone and tilted ones meet in both orders, with uneven scales and one negative
  // scale among them. In the third case 350 + 400 = 750 degrees goes twice past a full turn and
  // equals 30.
  const Case cases[] = {
      {"flat under flat", {{4, 1, 0}, {0, 0, 30}, {2, 3, 1}}, {{1, 2, 3}, {0, 0, -75}, {1, -1, 2}}},
      {"flat under tilted",
       {{0, 2, 1}, {20, 0, 10}, {1, 2, 1}},
       {{1, 0, 0}, {0, 0, 45}, {2, 2, 2}}},
      {"past a full turn",
       {{0, 0, 0}, {0, 0, 350}, {1, 1, 1}},
       {{0, 1, 0}, {0, 0, 400}, {1, 1, 1}}},
      {"tilted under flat", {{3, 0, 0}, {0, 0, 90}, {1, 1, 1}}, {{1, 1, 0}, {0, 10, 5}, {1, 1, 1}}},
  };
  // glm matrices act from right to left: scale first, then the turn, then the move. Another order
  // would give a different matrix as soon as the scale is uneven.
  auto local = [](const Level& l) {
    return glm::translate(glm::mat4(1.0f), l.position) *
           glm::mat4_cast(engine::EulerToQuat(l.euler)) * glm::scale(glm::mat4(1.0f), l.scale);
  };
  for (const Case& c : cases) {
    GameObject* parent = Create("Parent");
    GameObject* child = Create("Child", parent);
    parent->transform().SetLocalPosition(c.parent.position);
    parent->transform().SetLocalEulerAngles(c.parent.euler);
    parent->transform().SetLocalScale(c.parent.scale);
    child->transform().SetLocalPosition(c.child.position);
    child->transform().SetLocalEulerAngles(c.child.euler);
    child->transform().SetLocalScale(c.child.scale);

    const glm::mat4 expected = local(c.parent) * local(c.child);
    const glm::mat4& world = child->transform().localToWorldMatrix();
    // Columns 0 to 2 hold the turned and scaled axes and column 3 the position.
    for (int col = 0; col < 4; ++col)
      EXPECT_TRUE(Near(glm::vec3(world[col]), glm::vec3(expected[col])))
          << c.what << " column " << col;

    // The world angles name the same turn as the composed quaternions.
    const glm::quat composed =
        engine::EulerToQuat(c.parent.euler) * engine::EulerToQuat(c.child.euler);
    const glm::vec3 angles = child->transform().eulerAngles();
    // A quaternion and its negative are the same turn, so the dot product may be 1 or -1.
    // Comparing angles directly would reject a different triple that names the same turn.
    EXPECT_NEAR(std::abs(glm::dot(engine::EulerToQuat(angles), composed)), 1.0f, 1e-5f) << c.what;
    // The range is half open. In the first case 30 - 75 = -45 must not be reported as negative,
    // while 315 names the same turn.
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(angles[i], 0.0f) << c.what;
      EXPECT_LT(angles[i], 360.0f) << c.what;
    }

    // Setting a world Z turn under the parent lands exactly there.
    child->transform().SetEulerAngles({0, 0, -130});
    // Under the first parent, turned by 30 degrees, the child's local turn has to become -160 for
    // the world turn to be -130.
    const glm::quat wanted = engine::EulerToQuat({0, 0, -130});
    EXPECT_NEAR(std::abs(glm::dot(child->transform().rotation(), wanted)), 1.0f, 1e-5f) << c.what;
  }
}

TEST_F(TransformTest, EulerAnglesSurviveTheQuaternionRoundTrip) {
  const glm::vec3 cases[] = {{0, 0, 0},  {0, 0, 45},   {30, 0, 0},
                             {0, 60, 0}, {10, 20, 30}, {80, 170, 300}};
  for (const glm::vec3& e : cases) {
    glm::quat q = engine::EulerToQuat(e);
    glm::quat back = engine::EulerToQuat(engine::QuatToEuler(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << " " << e.y << " " << e.z;
  }
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOneOnRequest) {
  GameObject* a = Create("A");
  GameObject* b = Create("B");
  GameObject* item = Create("Item");
  a->transform().SetLocalPosition({5, 5, 0});
  a->transform().SetLocalEulerAngles({0, 0, 90});
  item->transform().SetLocalPosition({6, 5, 0});

  item->transform().SetParent(&a->transform());
  EXPECT_TRUE(Near(item->transform().position(), {6, 5, 0}));
  // (6, 5) less A's (5, 5) is (1, 0), and turned back by A's 90 degrees it is (0, -1).
  EXPECT_TRUE(Near(item->transform().localPosition(), {0, -1, 0}));
  EXPECT_TRUE(Near(item->transform().eulerAngles(), {0, 0, 0}));

  // With false the local position stays, so under B at the origin the item jumps in the world from
  // (6, 5) to (0, -1).
  item->transform().SetParent(&b->transform(), false);
  EXPECT_TRUE(Near(item->transform().localPosition(), {0, -1, 0}));
  EXPECT_EQ(b->transform().childCount(), 1u);
  EXPECT_EQ(a->transform().childCount(), 0u);

  // A parent cannot be put under its own child.
  b->transform().SetParent(&item->transform());
  // B already holds the item, so accepting the call would close a loop with no root above it. B
  // has to stay without a parent.
  EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  GameObject* off = Create("Off", nullptr, false);
  GameObject* item = Create("Item");
  item->transform().SetParent(&off->transform());
  EXPECT_FALSE(item->activeInHierarchy());
  // The item was inactive through its parent alone, so leaving that parent makes it active again
  // without a SetActive call.
  item->transform().SetParent(nullptr);
  EXPECT_TRUE(item->activeInHierarchy());
}

TEST_F(TransformTest, SiblingOrderAndPathLookup) {
  GameObject* root = Create("Root");
  GameObject* first = Create("First", root);
  GameObject* second = Create("Second", root);
  Create("Leaf", second);
  second->transform().SetAsFirstSibling();
  EXPECT_EQ(root->transform().GetChild(0), &second->transform());
  EXPECT_EQ(first->transform().GetSiblingIndex(), 1);
  // A transform's Find takes a path below itself, without its own name; the scene's Find further
  // down starts with the root's name.
  EXPECT_EQ(root->transform().Find("Second/Leaf")->gameObject()->name, "Leaf");
  EXPECT_EQ(root->transform().Find("Second/Nope"), nullptr);
  EXPECT_EQ(scene().Find("Root/Second/Leaf")->name, "Leaf");
}

}  // namespace
