/*
 * Covers who owns the one instance of a component and which listeners get input. Asking for a
 * persistent singleton creates it and it outlives scene loads, while a scene-bound one has to be
 * placed by hand and is merely reported when absent. Input listeners register with the input
 * manager, which works out the top group on a frame step, so the tests step between a change and
 * the query.
 */
#include <climits>

#include "BaseFixture.h"
#include "base/core/BaseSingleton.h"
#include "base/input/BaseInputWrapper.h"
#include "base/input/InputManager.h"

using basetest::BaseFixture;

namespace {

class Hub : public base::BaseSingleton<Hub> {};

class SingletonTest : public BaseFixture {};

TEST_F(SingletonTest, PersistentSingletonIsCreatedOnDemandAndSurvivesSceneLoads) {
  // The scene is empty, so the manager can only be there afterwards if it was carried across the
  // load.
  engine.scenes().RegisterScene("Next", [](engine::Scene&) {});
  base::InputManager* m = base::InputManager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(LogTexts(), (std::vector<std::string>{"Creating Persistent Singleton: InputManager"}));
  EXPECT_EQ(base::InputManager::Instance(), m);
  engine.scenes().LoadScene("Next");
  Step();
  EXPECT_EQ(base::InputManager::Instance(), m);
  EXPECT_TRUE(m->gameObject()->activeInHierarchy());
}

TEST_F(SingletonTest, ASecondCopyArrivingWithASceneDestroysItself) {
  // Fetched before the load, so the copy in the new scene is the latecomer and has to give way.
  base::InputManager* first = base::InputManager::Instance();
  engine.scenes().RegisterScene("WithManager", [](engine::Scene& s) {
    s.CreateGameObject("Managers")->AddComponent<base::InputManager>();
  });
  engine.scenes().LoadScene("WithManager");
  Step(2);
  EXPECT_EQ(base::InputManager::Instance(), first);
  EXPECT_EQ(LogTexts().back(), "Two Persistent Singletons Present : InputManager");
  EXPECT_EQ(engine.scenes().activeScene().Find("Managers"), nullptr);
}

TEST_F(SingletonTest, SceneSingletonIsNeverCreated) {
  EXPECT_EQ(Hub::Instance(), nullptr);
  EXPECT_EQ(LogTexts().back(), "Singleton Not Available: Hub");
  Hub* hub = Create("Hub")->AddComponent<Hub>();
  EXPECT_EQ(Hub::Instance(), hub);
  Create("Hub2")->AddComponent<Hub>();
  EXPECT_EQ(LogTexts().back(), "Two Singletons Present : Hub");
  engine::Destroy(hub->gameObject());
  Step();
  EXPECT_EQ(Hub::Instance(), nullptr)
      << "the destroyed copy let go, and the second was destroyed too";
}

class InputListenerTest : public BaseFixture {
 protected:
  base::BaseInputListener* Listener(int group) {
    auto* l = Create("L" + std::to_string(group))->AddComponent<base::BaseInputListener>();
    l->inputGroup = group;
    // The group is set after the listener registered: recompute as a designer-set group would.
    base::InputManager::Instance()->queueUpdateTopGroup = true;
    return l;
  }
};

TEST_F(InputListenerTest, OnlyGroupZeroAndTheTopGroupReceiveInput) {
  // With no listener the top is the lowest int, so whatever group registers first ranks at or
  // above it.
  EXPECT_EQ(base::InputManager::Instance()->topGroup, INT_MIN);
  auto* g0 = Listener(0);
  auto* g1 = Listener(1);
  auto* g3 = Listener(3);
  Step();
  EXPECT_TRUE(g0->IsListenerReceivingInput());
  EXPECT_FALSE(g1->IsListenerReceivingInput());
  EXPECT_TRUE(g3->IsListenerReceivingInput());

  // A disabled listener leaves the registry, but group 1 has to wait for the next frame's
  // recomputation; the count of 2 below is groups 0 and 1.
  g3->gameObject()->SetActive(false);
  EXPECT_FALSE(g1->IsListenerReceivingInput()) << "the top group is recomputed one frame later";
  Step();
  EXPECT_TRUE(g1->IsListenerReceivingInput());
  EXPECT_EQ(base::InputManager::Instance()->GetInputListeners().size(), 2u);
}

TEST_F(InputListenerTest, TouchFacadeMapsPhasesAndReportsMissingTouches) {
  platform.Queue([](engine::InputState& in) {
    in.TouchEvent(7, engine::TouchPhase::Began, {10, 20});
    in.TouchEvent(8, engine::TouchPhase::Canceled, {30, 40});
  });
  Step();
  ASSERT_EQ(base::BaseInputWrapper::GetTouchCount(), 2);
  // The index is a place in the current list, not a finger number: place 0 holds finger 7.
  auto t0 = base::BaseInputWrapper::GetTouch(0);
  ASSERT_TRUE(t0.has_value());
  EXPECT_EQ(t0->phase, base::BaseTouchPhase::began);
  EXPECT_EQ(t0->fingerIndex, 7);
  EXPECT_EQ(t0->position, glm::vec2(10, 20));
  EXPECT_EQ(base::BaseInputWrapper::GetTouch(1)->phase, base::BaseTouchPhase::none)
      << "cancelled is not ended";
  EXPECT_FALSE(base::BaseInputWrapper::GetTouch(2).has_value());
  // Without new events the cancelled touch drops out and the begun one turns stationary.
  Step();
  EXPECT_EQ(base::BaseInputWrapper::GetTouchCount(), 1);
  EXPECT_EQ(base::BaseInputWrapper::GetTouch(0)->phase, base::BaseTouchPhase::stationary);
}

}  // namespace
