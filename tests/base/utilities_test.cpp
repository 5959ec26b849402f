/*
 * Checks the time formatting table and the small transform and activation helpers. The formatting
 * test needs no engine; the others create objects in the active scene of a headless one and read
 * the results straight after each call, with no frame run. Several checks build on the state left
 * by the call before, so their order matters.
 */
#include <gtest/gtest.h>

#include "base/extensions/BaseExtensions.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/headless/HeadlessPlatform.h"

using base::BaseExtensions;
using base::BaseUtility;

namespace {

TEST(UtilitiesTest, SecondsToTimeStringTable) {
  struct Case {
    float time;
    // The first three flags force a unit to show even when it is zero, and the smaller units
    // follow it: days alone turns 0 into 00:00:00:00. A unit that is not zero shows without a
    // flag, so 3725 s, which is 1 h, 2 min and 5 s, gives 01:02:05.
    bool days, hours, minutes, millis;
    const char* text;
  };
  const Case cases[] = {
      {75.5f, false, false, true, false, "01:15"},
      {75.5f, false, false, true, true, "01:15.500"},
      {-75.5f, false, false, true, false, "-01:15"},
      {3725.0f, false, false, false, false, "01:02:05"},
      {5.0f, false, false, false, false, "05"},
      {0.0f, true, false, false, false, "00:00:00:00"},
      {90061.25f, false, false, false, true, "01:01:01:01.250"},
      {59.0f, false, true, false, false, "00:00:59"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BaseUtility::SecondsToTimeString(c.time, c.days, c.hours, c.minutes, c.millis),
              c.text)
        << c.time;
}

class ExtensionsTest : public ::testing::Test {
 protected:
  // Declared before the engine, whose initialiser takes it; members are destroyed in reverse
  // order, so the platform also outlives the engine.
  engine::HeadlessPlatform platform;
  engine::Engine engine{platform};
  engine::GameObject* Make() { return engine.scenes().activeScene().CreateGameObject("o"); }
};

TEST_F(ExtensionsTest, SettersReplaceOrAddOnlyTheNamedComponents) {
  engine::GameObject* parent = Make();
  // The offset parent makes world and local positions differ: world x = 1 has to be stored as
  // local -9.
  parent->transform().SetLocalPosition({10, 0, 0});
  engine::GameObject* g = engine.scenes().activeScene().CreateGameObject("c", parent);
  engine::Transform& t = g->transform();
  BaseExtensions::SetPos(t, 1, 2, 3);
  EXPECT_EQ(t.localPosition(), glm::vec3(-9, 2, 3)) << "world setters work in world space";
  // The last argument adds instead of replacing: world (1, 2, 3) plus 5 on x and 6 on z gives (6,
  // 2, 9).
  BaseExtensions::SetPosXZ(t, glm::vec2(5, 6), true);
  EXPECT_EQ(BaseExtensions::GetPos(t), glm::vec3(6, 2, 9));
  BaseExtensions::SetLocalPosY(t, 0.0f, true);
  EXPECT_EQ(t.localPosition(), glm::vec3(-4, 2, 9)) << "adding zero changes nothing";
  BaseExtensions::SetLocalRotationZ(t, 30);
  BaseExtensions::SetLocalRotationZ(t, 15, true);
  EXPECT_FLOAT_EQ(t.localEulerAngles().z, 45.0f);
  BaseExtensions::SetLocalScaleXY(t, 2, 3);
  EXPECT_EQ(t.localScale(), glm::vec3(2, 3, 1));
}

TEST_F(ExtensionsTest, MoveTowardsStepsAndLandsExactly) {
  engine::Transform& t = Make()->transform();
  t.SetPosition({0, 0, 5});
  // The target is 5 away in the plane, so a step of 1 covers a fifth of the way: (0.6, 0.8). The
  // depth of 5 takes no part.
  BaseExtensions::MoveTowards(t, glm::vec2(3, 4), 1.0f);
  EXPECT_NEAR(t.position().x, 0.6f, 1e-6);
  EXPECT_NEAR(t.position().y, 0.8f, 1e-6);
  EXPECT_EQ(t.position().z, 5.0f);
  // A step longer than the remaining way must stop on the target and not overshoot.
  BaseExtensions::MoveTowards(t, glm::vec2(3, 4), 100.0f);
  EXPECT_EQ(t.position(), glm::vec3(3, 4, 5));
  // The distance is measured in the plane as well: 3 and 4 give 5, while counting z would give
  // about 7.07.
  EXPECT_FLOAT_EQ(BaseExtensions::DistanceTo(t, glm::vec2(0, 0)), 5.0f);
}

TEST_F(ExtensionsTest, GuardedActivation) {
  engine::GameObject* g = Make();
  // There is nothing to compare afterwards; the call only has to return on a null object.
  BaseUtility::SetActive(static_cast<engine::GameObject*>(nullptr), true);
  BaseUtility::SetActive(g, false);
  EXPECT_FALSE(g->activeSelf());
  EXPECT_EQ(BaseUtility::ColorSwapA({1, 0.5f, 0.25f, 1}, 0.1f), glm::vec4(1, 0.5f, 0.25f, 0.1f));
}

}  // namespace
