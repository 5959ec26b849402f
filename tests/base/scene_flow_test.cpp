/*
 * Plays whole scene changes on the headless engine: pausing, the splash and its hand-over,
 * skipping it, and loads that are delayed, replaced or added. Scenes are registered as small
 * builder functions, and a marker object in each tells which one is up. The tests press keys or
 * call the StateManager, step frames and compare the game time at which the marker appears with
 * the sum of the waits. The upper limits allow a few frames of 1/30 s, because a change is noticed
 * only on a frame.
 */
#include <functional>
#include <string>
#include <vector>

#include "BaseFixture.h"
#include "base/core/StateManager.h"
#include "base/effects/BaseTransitionUI.h"
#include "base/splash/SplashLogic.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using base::BaseTransitionUI;
using base::StateManager;

namespace {

class SceneFlowTest : public basetest::BaseFixture {
 protected:
  SceneFlowTest() {
    engine.scenes().RegisterScene("Level",
                                  [](engine::Scene& s) { s.CreateGameObject("LevelMarker"); });
  }
  // A splash scene: the splash logic and a title whose leave takes leaveSeconds.
  void RegisterSplash(float leaveWait, float leaveTime) {
    // The builder runs later, when the scene is loaded, so it takes copies of the two times.
    engine.scenes().RegisterScene("Splash", [leaveWait, leaveTime](engine::Scene& s) {
      s.CreateGameObject("Logic")->AddComponent<base::SplashLogic>();
      engine::GameObject* canvas = s.CreateGameObject("Canvas");
      canvas->AddComponent<engine::RectTransform>();
      canvas->AddComponent<engine::Canvas>();
      engine::GameObject* title = s.CreateGameObject("Title", canvas);
      title->AddComponent<engine::RectTransform>();
      auto* t = title->AddComponent<BaseTransitionUI>();
      t->transitionInAutoStart = true;
      t->transitionOutWait = leaveWait;
      t->transitionOutTime = leaveTime;
    });
  }
  bool InLevel() { return engine.scenes().activeScene().Find("LevelMarker") != nullptr; }
  // Runs frames until the play scene is up; the game time it came up at.
  double RunUntilLevel(int maxFrames = 400) {
    for (int i = 0; i < maxFrames && !InLevel(); ++i) Step();
    // If the scene never comes up the result is -1, which fails the callers' lower limits.
    return InLevel() ? engine::Time::time() : -1.0;
  }
};

TEST_F(SceneFlowTest, PausingTwiceThenOnceUnpausesToTheFormerSpeed) {
  StateManager* m = StateManager::Instance();
  // A speed other than 1 shows that the former speed comes back and not simply the normal one.
  engine::Time::SetTimeScale(0.5f);
  m->Pause(true);
  EXPECT_TRUE(m->IsPaused());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  m->Pause(true);
  EXPECT_FLOAT_EQ(m->unpausedTimeScale, 0.5f) << "the second pause does not remember the 0";
  m->Pause(false);
  EXPECT_FALSE(m->IsPaused());
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  m->TogglePause();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  m->TogglePause();
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
}

TEST_F(SceneFlowTest, SplashHandsOverAfterItsWaitsAndLeaves) {
  RegisterSplash(0.5f, 1.0f);
  engine.scenes().LoadSceneImmediate("Splash");
  // The title is looked up now because the play scene will replace the scene it belongs to.
  engine::GameObject* title = engine.scenes().activeScene().Find("Canvas/Title");
  Step();
  EXPECT_EQ(engine::Application::targetFrameRate(), 30);
  ASSERT_NE(StateManager::Existing(), nullptr) << "created on first use";
  EXPECT_EQ(LogTexts().front(), "Creating Persistent Singleton: StateManager");

  Step(59);  // 2 s: the minimum load time
  auto* t = title->GetComponent<BaseTransitionUI>();
  EXPECT_FALSE(t->onTransitionOut);
  Step(2);
  EXPECT_TRUE(t->onTransitionOut) << "the splash leaves once the play scene is built";
  EXPECT_TRUE(t->transitionOutDestroy);

  const double at = RunUntilLevel();
  // The title is gone at 2 + 0.5 + 1 = 3.5 s, but the hand-over comes at 4.5 s, so here a longer
  // wait than the title's decides.
  EXPECT_GE(at, 4.5 - 1e-6);
  EXPECT_LE(at, 4.5 + 3.0 / 30.0) << "and hands over without dawdling";
  EXPECT_EQ(StateManager::Existing(), StateManager::Instance())
      << "the manager survives the switch";
  EXPECT_TRUE(StateManager::Existing()->gameObject()->activeInHierarchy());
}

TEST_F(SceneFlowTest, ALongerLeaveDelaysTheHandOver) {
  RegisterSplash(1.5f, 2.0f);  // 3.5 s of leave from about 2 s
  engine.scenes().LoadSceneImmediate("Splash");
  const double at = RunUntilLevel();
  // This title needs 1.5 + 2 = 3.5 s, more than the 2.5 s between leave and hand-over in the test
  // above, so now the title decides and the scene comes up at 5.5 s.
  EXPECT_GE(at, 2.0 + 3.5 - 1e-6);
  EXPECT_LE(at, 2.0 + 3.5 + 4.0 / 30.0);
}

// After its first second the splash gives way to a tap, a click or a key (but not F11, the
// window's own): the title leaves at once, without its wait, and the play scene follows as soon
// as the title is gone, whether the skip comes before the leave began or during it.
TEST_F(SceneFlowTest, ATapOrKeyAfterTheFirstSecondSkipsTheSplash) {
  using Press = std::function<void(engine::InputState&)>;
  const Press tap = [](engine::InputState& in) {
    in.TouchEvent(1, engine::TouchPhase::Began, {5, 5});
  };
  const Press click = [](engine::InputState& in) { in.MouseButtonEvent(0, true); };
  const Press key = [](engine::InputState& in) { in.KeyEvent(engine::Key::Space, true); };
  // A different key from Space, which is still held from the case before and would not count as
  // newly pressed.
  const Press otherKey = [](engine::InputState& in) { in.KeyEvent(engine::Key::Return, true); };
  const Press fullscreen = [](engine::InputState& in) { in.KeyEvent(engine::Key::F11, true); };
  // Times count from the loading of the splash. Frame 36 is 36 / 30 = 1.2 s, and a skipped title
  // then needs its full second. Frame 81 is 2.7 s, when the title has been leaving for 0.2 s, so
  // 0.8 s remain. Frame 24 is 0.8 s, too early to skip, so the usual 4.5 s apply.
  struct Case {
    const char* what;
    int frame;  // the press comes before this frame
    Press press;
    double earliest, latest;  // when the play scene comes up
  };
  // The title leaves in 1 s after a 0.5 s wait, from 2 s on. Keys stay held from case to case.
  const Case cases[] = {
      {"a tap before the leave", 36, tap, 1.2 + 1.0, 1.2 + 1.0 + 3.0 / 30},
      {"a click before the leave", 36, click, 1.2 + 1.0, 1.2 + 1.0 + 3.0 / 30},
      {"a key while the title waits to leave", 66, key, 2.2 + 1.0, 2.2 + 1.0 + 3.0 / 30},
      {"a key while the title leaves", 81, otherKey, 2.7 + 0.8, 2.7 + 0.8 + 3.0 / 30},
      {"a tap in the first second", 24, tap, 4.5, 4.5 + 3.0 / 30},
      {"F11", 36, fullscreen, 4.5, 4.5 + 3.0 / 30},
  };
  for (const Case& c : cases) {
    engine::Time::SetTimeScale(1.0f);
    RegisterSplash(0.5f, 1.0f);
    engine.scenes().LoadSceneImmediate("Splash");
    // Game time runs on from case to case, so each case measures from its own start.
    const double start = engine::Time::time();
    // Stops one frame short, so that the queued press arrives with the frame the case names.
    Step(c.frame - 1);
    platform.Queue(c.press);
    const double at = RunUntilLevel() - start;
    EXPECT_GE(at, c.earliest - 1e-6) << c.what;
    EXPECT_LE(at, c.latest) << c.what;
  }
}

TEST_F(SceneFlowTest, PauseHoldsAScaledLoadAndTheCallbackRunsBeforeTheLeave) {
  engine::GameObject* stay = Create("Stay");
  stay->AddComponent<engine::RectTransform>();
  auto* t = stay->AddComponent<BaseTransitionUI>();
  std::vector<std::string> order;
  StateManager* m = StateManager::Instance();
  // The callback notes whether the title is already leaving when it runs, so the recorded word
  // proves the order of the two.
  m->LoadScene("Level", true, 0.5f, 0.0f, 1.0f, true, true,
               [&] { order.push_back(t->onTransitionOut ? "leaving" : "callback"); });
  m->Pause(true);
  // Sixty frames are 2 s of real time, far beyond the 0.5 s wait, so only the pause can hold the
  // load back.
  Step(60);
  EXPECT_TRUE(order.empty()) << "scaled waits hold while paused";
  m->Pause(false);
  // Twenty frames are about 0.67 s: enough for the wait of 0.5 s, but not for the second of leave
  // that follows it.
  Step(20);
  EXPECT_EQ(order, std::vector<std::string>{"callback"});
  EXPECT_TRUE(t->onTransitionOut);
  EXPECT_FALSE(InLevel());
  const double at = RunUntilLevel();
  // Game time stood still during the pause, so only the wait and the leave add up here.
  EXPECT_GT(at, 0.5 + 1.0);
}

TEST_F(SceneFlowTest, ANewRequestReplacesTheRunningOneAndAddingKeepsTheScene) {
  engine.scenes().RegisterScene("Other",
                                [](engine::Scene& s) { s.CreateGameObject("OtherMarker"); });
  Create("Here");
  StateManager* m = StateManager::Instance();
  m->LoadScene("Other", true, 1.0f, 0.0f, 0.0f, false, false, nullptr);
  // A third of a second in, the first request is still in its 1 s wait when the next one arrives.
  Step(10);
  m->LoadScene("Level", false, 0.0f, 0.0f, 0.5f, false, true, nullptr);
  // These 2 s would also be long enough for the first request to finish, so the missing marker
  // shows that it was dropped and not just late.
  Step(60);
  EXPECT_TRUE(InLevel());
  EXPECT_NE(engine.scenes().activeScene().Find("Here"), nullptr)
      << "added, not replaced, and nothing left";
  EXPECT_EQ(engine.scenes().activeScene().Find("OtherMarker"), nullptr)
      << "the first request was dropped";
}

}  // namespace
