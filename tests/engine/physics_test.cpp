/*
 * Tests 2D trigger contacts and shape queries against a real engine. The fixture builds objects
 * with colliders, bodies and TriggerLog listeners, and a physics step then moves bodies, finds
 * overlapping pairs and sends enter and exit events, which land in a shared journal in the order
 * they were heard. Much of the file is about that order and about handlers that switch off, enable
 * or destroy objects while events are going out. The last tests compare random scenes with a
 * replay and with a plain check of every pair.
 */
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::Rigidbody2D;
using Journal = std::vector<std::string>;

namespace {

// Writes "Self+Other" on enter and "Self-Other" on exit, then runs the test's reaction.
class TriggerLog : public engine::Component {
 public:
  Journal* journal = nullptr;
  std::function<void(Collider2D*)> onEnter;

  void OnTriggerEnter2D(Collider2D* other) override {
    journal->push_back(name() + "+" + other->name());
    // The reaction runs after the entry is written, so whatever it sets off shows up later in the
    // journal than the enter that caused it.
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit2D(Collider2D* other) override {
    journal->push_back(name() + "-" + other->name());
  }
};

class PhysicsTest : public enginetest::EngineFixture {
 protected:
  GameObject* Make(const std::string& name, glm::vec2 position = {0, 0},
                   GameObject* parent = nullptr) {
    GameObject* g = Create(name, parent);
    g->transform().SetLocalPosition(glm::vec3(position, 0.0f));
    return g;
  }
  BoxCollider2D* AddBox(GameObject* g, glm::vec2 size = {1, 1}) {
    auto* box = g->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
  }
  CircleCollider2D* AddCircle(GameObject* g, float radius = 0.5f) {
    auto* circle = g->AddComponent<CircleCollider2D>();
    circle->radius = radius;
    return circle;
  }
  Rigidbody2D* AddBody(GameObject* g, glm::vec2 velocity = {0, 0}) {
    auto* body = g->AddComponent<Rigidbody2D>();
    body->velocity = velocity;
    return body;
  }
  TriggerLog* Listen(GameObject* g) {
    auto* log = g->AddComponent<TriggerLog>();
    log->journal = &journal;
    return log;
  }
  // One frame holding exactly one physics step.
  Journal StepAndTake() {
    // Clearing first drops anything logged since the last step, and the swap leaves the journal
    // empty. A test can therefore change something after this call and read from the journal just
    // what that change sent at once.
    journal.clear();
    StepFixed();
    Journal out;
    out.swap(journal);
    return out;
  }
  void DestroyAll() {
    // Destroy only marks the objects; the step that follows carries it out, and the exits it
    // causes are thrown away, so the next case starts with an empty scene and journal.
    for (GameObject* root : std::vector<GameObject*>(scene().roots())) engine::Destroy(root);
    StepFixed();
    journal.clear();
  }

  // Declared in the derived fixture so that it is built after the engine it refers to and torn
  // down before it.
  Physics2D physics{engine};
};

TEST_F(PhysicsTest, MovingBodyEntersOnceAndExitsOnceOnBothSides) {
  GameObject* a = Make("A", {-2.2f, 0});
  AddBox(a);
  // 0.5 units per step: touching from x = -0.7 until x = 0.8, gone at 1.3.
  AddBody(a, {25.0f, 0});
  Listen(a);
  GameObject* b = Make("B");
  auto* circle = AddCircle(b);
  Listen(b);

  // The first two steps bring A to x = -1.7 and -1.2. Its right edge is then at -0.7 at best,
  // short of the circle's left edge at -0.5; the third step takes it to -0.2.
  EXPECT_EQ(StepAndTake(), Journal{});
  EXPECT_EQ(StepAndTake(), Journal{});
  EXPECT_EQ(StepAndTake(), (Journal{"A+B", "B+A"}));
  EXPECT_TRUE(physics.IsTouching(a->GetComponent<Collider2D>(), circle));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StepAndTake(), Journal{}) << "still inside, step " << i;
  EXPECT_EQ(StepAndTake(), (Journal{"A-B", "B-A"}));
  EXPECT_NEAR(a->transform().position().x, 1.3f, 1e-5f);
  EXPECT_EQ(physics.contactCount(), 0u);
}

TEST_F(PhysicsTest, ChildCollidersReportToTheirBodyAndIgnoreEachOther) {
  GameObject* ship = Make("Ship");
  AddBody(ship);
  Listen(ship);
  GameObject* wing = Make("Wing", {0.4f, 0}, ship);
  AddBox(wing);
  Listen(wing);
  GameObject* hull = Make("Hull", {0, 0}, ship);
  AddBox(hull);
  // The mine's left edge is at 0.8. The wing reaches to 0.9 and touches it, while the hull ends at
  // 0.5 and does not. The wing and the ship with the body both hear of the contact, but the mine
  // hears once, and of the wing.
  GameObject* mine = Make("Mine", {1.0f, 0});
  AddCircle(mine, 0.2f);
  Listen(mine);

  // Wing and hull overlap each other but belong to one body; only the wing reaches the mine.
  EXPECT_EQ(StepAndTake(), (Journal{"Wing+Mine", "Ship+Mine", "Mine+Wing"}));

  ship->SetActive(false);
  EXPECT_EQ(journal, (Journal{"Wing-Mine", "Ship-Mine", "Mine-Wing"}));
}

TEST_F(PhysicsTest, PairCountsOnlyWithASimulatedBodyOnEitherSide) {
  struct Case {
    const char* what;
    bool bodyA, bodyB, simulatedA;
    bool touching;
  };
  // One simulated body is enough for a pair, on either side. The last case shows the stronger
  // rule: a collider whose own body is not simulated takes no part, even when the other side has a
  // working body.
  const Case cases[] = {
      {"no body", false, false, true, false},
      {"body on A", true, false, true, true},
      {"body on B", false, true, true, true},
      {"bodies on both", true, true, true, true},
      {"A's only body not simulated", true, false, false, false},
      {"A not simulated, B has a body", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* a = Make("A");
    BoxCollider2D* boxA = AddBox(a);
    if (c.bodyA) AddBody(a)->simulated = c.simulatedA;
    Listen(a);
    GameObject* b = Make("B", {0.5f, 0});
    BoxCollider2D* boxB = AddBox(b);
    if (c.bodyB) AddBody(b);

    EXPECT_EQ(StepAndTake(), c.touching ? Journal{"A+B"} : Journal{});
    EXPECT_EQ(physics.IsTouching(boxA, boxB), c.touching);
    DestroyAll();
  }

  // Taking away the only body ends the contact at the next step.
  GameObject* a = Make("A");
  AddBox(a);
  Rigidbody2D* body = AddBody(a);
  Listen(a);
  GameObject* b = Make("B", {0.5f, 0});
  AddBox(b);
  EXPECT_EQ(StepAndTake(), Journal{"A+B"});
  body->SetEnabled(false);
  // The exit comes from the step and not from SetEnabled. Had it been sent at once, StepAndTake
  // would have cleared it and returned an empty journal.
  EXPECT_EQ(StepAndTake(), Journal{"A-B"});
}

TEST_F(PhysicsTest, SwitchingOffATouchingColliderSendsExitsToBothSidesAtOnce) {
  struct Case {
    const char* what;
    std::function<void(GameObject* parentA, GameObject* a, GameObject* b)> off;
    std::function<void(GameObject* parentA, GameObject* a, GameObject* b)> on;
    // Back on, the pair meets again; the side enabled last now hears second.
    Journal again;
  };
  const Case cases[] = {
      {"body side deactivated",
       [](GameObject*, GameObject* a, GameObject*) { a->SetActive(false); },
       [](GameObject*, GameObject* a, GameObject*) { a->SetActive(true); },
       {"B+A", "A+B"}},
      {"static side deactivated",
       [](GameObject*, GameObject*, GameObject* b) { b->SetActive(false); },
       [](GameObject*, GameObject*, GameObject* b) { b->SetActive(true); },
       {"A+B", "B+A"}},
      {"collider disabled",
       [](GameObject*, GameObject* a, GameObject*) {
         a->GetComponent<Collider2D>()->SetEnabled(false);
       },
       [](GameObject*, GameObject* a, GameObject*) {
         a->GetComponent<Collider2D>()->SetEnabled(true);
       },
       {"B+A", "A+B"}},
      {"parent deactivated",
       [](GameObject* p, GameObject*, GameObject*) { p->SetActive(false); },
       [](GameObject* p, GameObject*, GameObject*) { p->SetActive(true); },
       {"B+A", "A+B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* parent = Make("P");
    GameObject* a = Make("A", {0, 0}, parent);
    AddBox(a);
    AddBody(a);
    Listen(a);
    GameObject* b = Make("B", {0.5f, 0});
    AddCircle(b);
    Listen(b);
    ASSERT_EQ(StepAndTake(), (Journal{"A+B", "B+A"}));

    c.off(parent, a, b);
    EXPECT_EQ(journal, (Journal{"A-B", "B-A"})) << "the exit must not wait for a step";
    EXPECT_EQ(physics.contactCount(), 0u);
    EXPECT_EQ(StepAndTake(), Journal{});

    c.on(parent, a, b);
    // Events go out in the order the colliders were enabled. Switching a side off and on puts it
    // last: when A comes back, B now counts as the earlier one, so "B+A" precedes "A+B".
    EXPECT_EQ(StepAndTake(), c.again);
    DestroyAll();
  }
}

TEST_F(PhysicsTest, DestroyingATouchingObjectSendsExitsWhenItGoes) {
  GameObject* a = Make("A");
  AddBox(a);
  AddBody(a);
  Listen(a);
  GameObject* b = Make("B", {0.5f, 0});
  AddBox(b);
  Listen(b);
  ASSERT_EQ(StepAndTake(), (Journal{"A+B", "B+A"}));

  engine::Destroy(b);
  EXPECT_EQ(journal, Journal{}) << "destruction is deferred, and so is its exit";
  // B still takes part in this step, so the contact holds until B is removed at the end of the
  // frame, and A is told then as well.
  EXPECT_EQ(StepAndTake(), (Journal{"A-B", "B-A"}));
  EXPECT_EQ(physics.colliderCount(), 1u);
  EXPECT_EQ(StepAndTake(), Journal{});
}

// Shapes through the whole chain: world matrix, narrow phase and the hash.
TEST_F(PhysicsTest, ShapesFollowRotationScaleAndOffset) {
  enum Kind { Box, Circle };
  // A sits at the origin under a parent and carries the body; a case names just the fields that
  // differ from two plain unit shapes.
  struct Case {
    const char* what;
    Kind a = Box;
    float aRadius = 0.5f;
    glm::vec2 aOffset{0, 0};
    float aAngle = 0;
    glm::vec3 parentScale{1, 1, 1};
    float parentAngle = 0;
    Kind b = Box;
    glm::vec2 bPos{0, 0};
    float bAngle = 0;
    float bRadius = 0.5f;
    glm::vec3 bScale{1, 1, 1};
    bool touching = false;
  };
  // The distances are chosen to lie close to the limit. A unit box turned by 45 degrees reaches
  // 0.707 along X, past B's left edge at 1.2 - 0.5 = 0.7. At (0.9, 0.9) B's nearest corner is
  // (0.4, 0.4), inside the bounds but outside the diamond, where x + y is at most 0.707. The
  // circle under scale (0.5, -2) has radius 0.5 * 2 = 1 and passes B's edge at 0.9. The circle of
  // radius 0.4 misses the corner at (0.3, 0.3), which is 0.424 away.
  const Case cases[] = {
      {.what = "unit boxes apart", .bPos = {1.2f, 0}},
      {.what = "a turned box reaches with its corner",
       .aAngle = 45,
       .bPos = {1.2f, 0},
       .touching = true},
      {.what = "bounds overlap but a turned box misses", .aAngle = 45, .bPos = {0.9f, 0.9f}},
      {.what = "parent scale stretches the box",
       .parentScale = {3, 1, 1},
       .bPos = {1.9f, 0},
       .touching = true},
      {.what = "parent turn carries the stretch to Y (X side)",
       .parentScale = {3, 1, 1},
       .parentAngle = 90,
       .bPos = {1.9f, 0}},
      {.what = "parent turn carries the stretch to Y (Y side)",
       .parentScale = {3, 1, 1},
       .parentAngle = 90,
       .bPos = {0, 1.9f},
       .touching = true},
      {.what = "offset turns with the object (hit)",
       .aOffset = {1, 0},
       .aAngle = 90,
       .bPos = {0, 1.8f},
       .touching = true},
      {.what = "offset turns with the object (miss)",
       .aOffset = {1, 0},
       .aAngle = 90,
       .bPos = {1.8f, 0}},
      {.what = "circle grows by the larger axis, sign ignored",
       .a = Circle,
       .parentScale = {0.5f, -2, 1},
       .bPos = {1.4f, 0},
       .touching = true},
      {.what = "circle misses a box corner its bounds overlap",
       .a = Circle,
       .aRadius = 0.4f,
       .bPos = {0.8f, 0.8f}},
      {.what = "circle meets the corner of a turned box",
       .a = Circle,
       .aRadius = 0.4f,
       .bPos = {1.0f, 0},
       .bAngle = 45,
       .touching = true},
      {.what = "circle misses the face of the same box unturned",
       .a = Circle,
       .aRadius = 0.4f,
       .bPos = {1.0f, 0}},
      {.what = "circles touching", .a = Circle, .b = Circle, .bPos = {0.99f, 0}, .touching = true},
      {.what = "box scaled to nothing inside another",
       .parentScale = {0, 0, 1},
       .bPos = {0.3f, 0},
       .touching = true},
      {.what = "box scaled to nothing beside another", .parentScale = {0, 0, 1}, .bPos = {0.6f, 0}},
      {.what = "two boxes scaled to nothing, apart",
       .parentScale = {0, 0, 1},
       .bPos = {0.3f, 0},
       .bScale = {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* parent = Make("P");
    parent->transform().SetLocalScale(c.parentScale);
    parent->transform().SetLocalEulerAngles({0, 0, c.parentAngle});
    GameObject* a = Make("A", {0, 0}, parent);
    a->transform().SetLocalEulerAngles({0, 0, c.aAngle});
    // The cast gives both branches a common type; pointers to two sibling classes would not
    // convert to each other.
    Collider2D* ca = c.a == Box ? static_cast<Collider2D*>(AddBox(a)) : AddCircle(a, c.aRadius);
    ca->offset = c.aOffset;
    AddBody(a);
    GameObject* b = Make("B", c.bPos);
    b->transform().SetLocalEulerAngles({0, 0, c.bAngle});
    b->transform().SetLocalScale(c.bScale);
    Collider2D* cb = c.b == Box ? static_cast<Collider2D*>(AddBox(b)) : AddCircle(b, c.bRadius);

    StepFixed();
    EXPECT_EQ(physics.IsTouching(ca, cb), c.touching);
    DestroyAll();
  }
}

TEST_F(PhysicsTest, BoundsCoverTheTurnedAndScaledShape) {
  GameObject* parent = Make("P", {3, 4});
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* g = Make("G", {0, 0}, parent);
  g->transform().SetLocalEulerAngles({0, 0, 90});
  BoxCollider2D* box = AddBox(g, {1, 2});
  box->offset = {0.5f, 0};
  // The offset (0.5, 0) turns to (0, 0.5) and doubles to (0, 1), which moves the center from (3,
  // 4) to (3, 5). The 1 by 2 box turns to 2 by 1 and doubles to 4 by 2.
  engine::Bounds2D bounds = box->bounds();
  // Turned a quarter, the offset points up and the long side lies along X.
  EXPECT_NEAR(bounds.center.x, 3.0f, 1e-5f);
  EXPECT_NEAR(bounds.center.y, 5.0f, 1e-5f);
  EXPECT_NEAR(bounds.size.x, 4.0f, 1e-5f);
  EXPECT_NEAR(bounds.size.y, 2.0f, 1e-5f);

  GameObject* h = Make("H", {0, 0});
  h->transform().SetLocalScale({1, 3, 1});
  // A circle stays round under uneven scale: the larger factor gives a radius of 0.5 * 3 = 1.5.
  engine::Bounds2D round = AddCircle(h)->bounds();
  EXPECT_NEAR(round.size.x, 3.0f, 1e-5f);
  EXPECT_NEAR(round.size.y, 3.0f, 1e-5f);
}

TEST_F(PhysicsTest, BoxCastAllReturnsEveryHitNearestFirst) {
  // Registered far to near, so the order cannot come from the list.
  AddBox(Make("Beyond", {0, 20}));
  AddBox(Make("Far", {0, 6}));
  AddBox(Make("Aside", {3, 5}));
  AddCircle(Make("Near", {0, 3}));
  AddBox(Make("Start", {0, 0.3f}));

  auto names = [](const std::vector<engine::RaycastHit2D>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.collider->name());
    return out;
  };

  // No step has run and there are no bodies; the cast needs neither. The small box already
  // overlaps Start, hence distance 0. Its top edge begins at 0.1, so Near, whose bottom is at 2.5,
  // is met after 2.4 and Far, at 5.5, after 5.4. Beyond begins at 19.5, out of reach for a
  // distance of 10.
  auto hits = Physics2D::BoxCastAll({0, 0}, {0.2f, 0.2f}, 0, {0, 1}, 10);
  ASSERT_EQ(names(hits), (std::vector<std::string>{"Start", "Near", "Far"}));
  EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);
  EXPECT_NEAR(hits[1].distance, 2.4f, 1e-4f);
  EXPECT_NEAR(hits[1].point.x, 0.0f, 1e-4f);
  EXPECT_NEAR(hits[1].point.y, 2.5f, 1e-4f);
  EXPECT_NEAR(hits[2].distance, 5.4f, 1e-4f);
  EXPECT_NEAR(hits[2].point.y, 5.5f, 1e-4f);

  // With no distance given the cast runs on forever.
  EXPECT_EQ(names(Physics2D::BoxCastAll({0, 0}, {0.2f, 0.2f}, 0, {0, 1})),
            (std::vector<std::string>{"Start", "Near", "Far", "Beyond"}));

  // A wide beam reaches Aside; turned upright, the same beam is thin and misses it.
  EXPECT_EQ(names(Physics2D::BoxCastAll({0, -3}, {7, 0.2f}, 0, {0, 1}, 10)),
            (std::vector<std::string>{"Start", "Near", "Aside", "Far"}));
  auto upright = Physics2D::BoxCastAll({0, -3}, {7, 0.2f}, 90, {0, 1}, 10);
  ASSERT_EQ(names(upright), (std::vector<std::string>{"Start", "Near", "Far"}));
  // Upright, the beam reaches 3.5 up from y = -3, so its top starts at 0.5 and has 2.0 to go to
  // the circle's bottom at 2.5.
  EXPECT_NEAR(upright[1].distance, 2.0f, 1e-4f);

  // A cast turned to a diamond leads with its corner, against boxes and circles alike.
  auto diamond = Physics2D::BoxCastAll({0, -3}, {1, 1}, 45, {0, 1}, 10);
  ASSERT_EQ(names(diamond), (std::vector<std::string>{"Start", "Near", "Far"}));
  // Half the diagonal of a unit square, about 0.707: how far the leading corner is ahead of the
  // center.
  const float tip = std::sqrt(0.5f);
  EXPECT_NEAR(diamond[0].distance, 2.8f - tip, 1e-4f);
  EXPECT_NEAR(diamond[0].point.x, 0.0f, 1e-4f);
  EXPECT_NEAR(diamond[0].point.y, -0.2f, 1e-4f);
  EXPECT_NEAR(diamond[1].distance, 5.5f - tip, 1e-4f);
  EXPECT_NEAR(diamond[1].point.y, 2.5f, 1e-4f);

  // Direction need not be unit length; the distance is along it. Moving up and right, the
  // box's right face meets Aside's left face (x = 2.5) after 0.9 along X.
  auto diagonal = Physics2D::BoxCastAll({1.5f, 3.9f}, {0.2f, 0.2f}, 0, {2, 2}, 10);
  ASSERT_EQ(names(diagonal), (std::vector<std::string>{"Aside"}));
  EXPECT_NEAR(diagonal[0].distance, 0.9f * std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(diagonal[0].point.x, 2.5f, 1e-4f);
  // Having also risen by 0.9, the moving box is centered at y = 3.9 + 0.9 = 4.8, well within the
  // height of Aside's face.
  EXPECT_NEAR(diagonal[0].point.y, 4.8f, 1e-4f);
}

TEST_F(PhysicsTest, OverlapPointUsesTheTrueShape) {
  GameObject* g = Make("Diamond");
  g->transform().SetLocalEulerAngles({0, 0, 45});
  BoxCollider2D* box = AddBox(g);
  // The diamond holds the points where |x| + |y| is at most 0.707. This one gives 0.6; the next
  // gives 0.9, though each of its coordinates is inside the bounds.
  EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({0.45f, 0.45f}), nullptr) << "inside the bounds only";
}

// --- Handlers that change the world while events are going out ---

TEST_F(PhysicsTest, BulletThatPoolsItselfOnAHitStillHitsThatTargetOnly) {
  GameObject* bullet = Make("Bullet");
  AddCircle(bullet, 0.1f);
  AddBody(bullet);
  Listen(bullet)->onEnter = [bullet](Collider2D*) { bullet->SetActive(false); };
  for (const char* name : {"E1", "E2"}) {
    GameObject* e = Make(name, {0.2f, 0});
    AddBox(e);
    Listen(e);
  }

  // E1 still hears its enter although the bullet is already off: a contact whose enter has begun
  // is told to both sides, and the exits wait until after that. E2's contact had not begun, so it
  // never happens for either side.
  EXPECT_EQ(StepAndTake(), (Journal{"Bullet+E1", "E1+Bullet", "Bullet-E1", "E1-Bullet"}));
  EXPECT_EQ(StepAndTake(), Journal{});
  EXPECT_EQ(physics.contactCount(), 0u);
}

TEST_F(PhysicsTest, SideSwitchedOffBeforeItsTurnHearsNeitherEnterNorExit) {
  GameObject* enemy = Make("Enemy");
  AddBox(enemy);
  Listen(enemy)->onEnter = [](Collider2D* other) { other->gameObject()->SetActive(false); };
  GameObject* bullet = Make("Bullet", {0.2f, 0});
  AddCircle(bullet, 0.1f);
  AddBody(bullet);
  Listen(bullet);

  // The enemy was enabled first and hears first. The bullet is off before its own turn, and since
  // it was never told of the contact it is not told of its end either.
  EXPECT_EQ(StepAndTake(), (Journal{"Enemy+Bullet", "Enemy-Bullet"}));
}

TEST_F(PhysicsTest, ObjectSwitchedOffDuringEventsGetsItsExit) {
  GameObject* a = Make("A");
  AddBox(a);
  AddBody(a);
  TriggerLog* logA = Listen(a);
  GameObject* c = Make("C", {0.5f, 0});
  AddBox(c);
  Listen(c);
  ASSERT_EQ(StepAndTake(), (Journal{"A+C", "C+A"}));

  GameObject* b = Make("B", {-0.5f, 0});
  AddBox(b);
  Listen(b);
  // Set after the first step, so it fires for B and not for C. C had heard its enter earlier and
  // so is owed an exit, even though it is inactive when that arrives. B and C meet at x = 0 too,
  // but neither has a body, so they make no pair.
  logA->onEnter = [c](Collider2D*) { c->SetActive(false); };
  EXPECT_EQ(StepAndTake(), (Journal{"A+B", "B+A", "A-C", "C-A"}));
  EXPECT_TRUE(physics.IsTouching(a->GetComponent<Collider2D>(), b->GetComponent<Collider2D>()));
}

TEST_F(PhysicsTest, HandlersMayEnableCollidersAndDestroyObjects) {
  GameObject* late = Make("Late", {0.3f, 0});
  AddBox(late);
  Listen(late);
  late->SetActive(false);
  GameObject* a = Make("A");
  AddBox(a);
  AddBody(a);
  Listen(a)->onEnter = [late](Collider2D* other) {
    // The next step brings an enter for Late as well; without this check the handler would destroy
    // Late too.
    if (other->name() != "B") return;
    late->SetActive(true);
    engine::Destroy(other->gameObject());
  };
  GameObject* b = Make("B", {-0.3f, 0});
  AddBox(b);
  Listen(b);

  // Late joins at the next step; B goes at the end of the frame, with its exits.
  EXPECT_EQ(StepAndTake(), (Journal{"A+B", "B+A", "A-B", "B-A"}));
  EXPECT_EQ(StepAndTake(), (Journal{"A+Late", "Late+A"}));
}

TEST_F(PhysicsTest, EventsFollowEnableOrderNotCreationOrder) {
  std::vector<GameObject*> targets;
  for (const char* name : {"T1", "T2", "T3"}) {
    GameObject* t = Make(name, {0.1f, 0});
    AddBox(t);
    t->SetActive(false);
    targets.push_back(t);
  }
  GameObject* a = Make("A");
  AddBox(a);
  AddBody(a);
  Listen(a);
  // The targets get their place in the order here, so T3 hears before T1 and T2. They all overlap
  // one another but have no bodies, so A's contacts are the only ones.
  for (int i : {2, 0, 1}) targets[i]->SetActive(true);

  EXPECT_EQ(StepAndTake(), (Journal{"A+T3", "A+T1", "A+T2"}));
}

// Handlers that switch things on and off, destroy and re-enable at random, over many steps:
// nothing may crash, every component must hear each contact's enter and exit exactly once and
// in that order, and a second run from the same seed must hear the very same events although
// its objects live at other addresses.
class Balance : public engine::Component {
 public:
  Journal* journal = nullptr;
  std::map<const Collider2D*, int>* open = nullptr;  // per listener: contacts it was told of
  std::function<void(Balance*, Collider2D*)> react;

  void OnTriggerEnter2D(Collider2D* other) override {
    journal->push_back(name() + "+" + other->name());
    // The count is 0 before an enter and 1 before an exit. It is updated before react runs,
    // because the reaction can cause further events that reach this same listener.
    if ((*open)[other]++ != 0) ADD_FAILURE() << name() << " entered " << other->name() << " twice";
    if (react) react(this, other);
  }
  void OnTriggerExit2D(Collider2D* other) override {
    journal->push_back(name() + "-" + other->name());
    if ((*open)[other]-- != 1) ADD_FAILURE() << name() << " left " << other->name() << " unentered";
  }
};

class PhysicsChaosTest : public PhysicsTest {
 protected:
  Journal Run(uint64_t seed) {
    engine::RandomStream rng(seed);
    std::vector<GameObject*> objects;
    std::map<const Balance*, std::map<const Collider2D*, int>> open;
    Journal heard;
    std::set<const GameObject*> destroyed;  // gone, or going at the end of the frame
    // Looks the pointer up without following it, so it may be asked about objects that have
    // already been freed.
    auto live = [&](GameObject* g) { return destroyed.count(g) == 0; };
    auto react = [&](Balance* self, Collider2D* other) {
      switch (rng.Range(0, 8)) {
        case 0:
          self->gameObject()->SetActive(false);
          break;
        case 1:
          other->gameObject()->SetActive(false);
          break;
        case 2:
          // Noted before the deferred destruction, so for the rest of the frame and afterwards
          // nothing switches this object on again.
          destroyed.insert(other->gameObject());
          engine::Destroy(other->gameObject());
          break;
        case 3: {
          GameObject* g =
              objects[static_cast<size_t>(rng.Range(0, static_cast<int>(objects.size())))];
          if (live(g)) g->SetActive(true);
          break;
        }
        case 4:
          other->SetEnabled(false);
          break;
        default:
          break;
      }
    };
    for (int i = 0; i < 60; ++i) {
      GameObject* g =
          Make("O" + std::to_string(i), {rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f)});
      if (i % 2 == 0)
        AddBox(g, {rng.Range(0.3f, 1.2f), rng.Range(0.3f, 1.2f)});
      else
        AddCircle(g, rng.Range(0.2f, 0.6f));
      if (i % 3 != 2) AddBody(g, {rng.Range(-6.0f, 6.0f), rng.Range(-6.0f, 6.0f)});
      auto* b = g->AddComponent<Balance>();
      b->journal = &heard;
      // References into a std::map stay valid as more entries are added, so this pointer survives
      // the listeners created after it.
      b->open = &open[b];
      b->react = react;
      objects.push_back(g);
    }
    for (int step = 0; step < 200; ++step) {
      // Keep the crowd together and bring some of the fallen back between steps.
      for (GameObject* g : objects) {
        if (!live(g)) continue;
        // Turning the bodies round every ten steps keeps them near: at 6 units per second and 0.02
        // seconds per step, they cover at most 1.2 units along an axis between turns.
        if (auto* body = g->GetComponent<Rigidbody2D>(); body && step % 10 == 9)
          body->velocity = -body->velocity;
        if (rng.Range(0, 20) == 0) {
          g->SetActive(true);
          g->GetComponent<Collider2D>()->SetEnabled(true);
        }
      }
      StepFixed();
    }
    // Switching off the survivors sends the exits still owed, so all counts must be back at 0,
    // including those for objects destroyed along the way.
    for (GameObject* g : objects)
      if (live(g)) g->SetActive(false);
    for (const auto& [listener, contacts] : open)
      for (const auto& [other, count] : contacts) EXPECT_EQ(count, 0) << "a contact left open";
    EXPECT_EQ(physics.contactCount(), 0u);
    // The components hold pointers to the local maps and journal, so they have to be gone before
    // this function returns.
    DestroyAll();
    return heard;
  }
};

TEST_F(PhysicsChaosTest, HandlersChangingEverythingKeepEventsBalancedAndReplayable) {
  Journal first = Run(21);
  EXPECT_GT(first.size(), 200u) << "the run should be eventful";
  Journal second = Run(21);
  EXPECT_EQ(first, second);
}

// The broad phase must find exactly the pairs a check of every pair finds, with small, large
// and turned shapes mixed.
TEST_F(PhysicsTest, ContactsMatchACheckOfEveryPair) {
  engine::RandomStream rng(11);
  std::vector<Collider2D*> colliders;
  for (int i = 0; i < 300; ++i) {
    GameObject* g = Make("C" + std::to_string(i), {rng.Range(-5.0f, 5.0f), rng.Range(-8.0f, 8.0f)});
    g->transform().SetLocalEulerAngles({0, 0, rng.Range(0.0f, 360.0f)});
    // Six colliders get size 9: two become circles of radius 4.5 and four become long thin boxes.
    // They overlap many small shapes at once, which a search by neighborhood could easily miss or
    // count twice.
    float size = i % 50 == 0 ? 9.0f : rng.Range(0.05f, 0.8f);
    if (i % 3 == 0)
      colliders.push_back(AddCircle(g, size * 0.5f));
    else
      colliders.push_back(AddBox(g, {size, rng.Range(0.05f, 0.8f)}));
    if (i % 2 == 0) AddBody(g, {rng.Range(-3.0f, 3.0f), 0});
  }
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    StepFixed();
    size_t expected = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
      for (size_t j = i + 1; j < colliders.size(); ++j) {
        Collider2D* x = colliders[i];
        Collider2D* y = colliders[j];
        // This plain check can leave out the other pairing rules, since each body here is
        // simulated and no two colliders share one.
        bool counts = (x->attachedRigidbody() || y->attachedRigidbody()) &&
                      engine::Overlap(x->WorldShape(), y->WorldShape());
        if (counts) ++expected;
        ASSERT_EQ(physics.IsTouching(x, y), counts) << x->name() << " / " << y->name();
      }
    }
    // Catches contacts that are stored twice or left over, which asking pair by pair would not
    // show.
    EXPECT_EQ(physics.contactCount(), expected);
    EXPECT_GT(expected, 50u) << "the scene should be busy enough to mean something";
  }
}

}  // namespace
