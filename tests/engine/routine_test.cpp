/*
 * Tests how coroutine routines and named delayed calls behave on a component as frames are
 * stepped. The test components append strings to a shared journal as their routines advance, so
 * the order of entries shows when each piece of code ran. A test creates a component, points it at
 * the journal, starts routines, steps frames and compares the entries. Starting a routine runs its
 * body up to the first wait before any frame is stepped, so the journal has to be set beforehand.
 */
#include "TestEngine.h"

using engine::Component;
using engine::GameObject;
using engine::Routine;
using engine::Time;
using enginetest::EngineFixture;
using Journal = std::vector<std::string>;

namespace {

class Sequencer : public Component {
 public:
  Journal* journal = nullptr;

  Routine Scaled(float seconds) {
    journal->push_back("scaled:begin");
    co_await engine::Wait(seconds);
    journal->push_back("scaled:end");
  }
  Routine Real(float seconds) {
    co_await engine::WaitReal(seconds);
    journal->push_back("real:end");
  }
  // Each pass logs before it waits, so n entries take n frames to finish; with n of 0 it ends
  // without waiting.
  Routine Inner(int n) {
    for (int i = 0; i < n; ++i) {
      journal->push_back("inner:" + std::to_string(i));
      co_await engine::NextFrame();
    }
  }
  Routine Outer() {
    journal->push_back("outer:begin");
    co_await Inner(2);
    journal->push_back("outer:after-inner");
    co_await Inner(1);
    journal->push_back("outer:end");
  }
  // Takes a pointer so that the condition reads the caller's current value; the flag must outlive
  // the routine.
  Routine Until(const bool* flag) {
    co_await engine::WaitUntil([flag] { return *flag; });
    journal->push_back("until:end");
  }
  Routine Forever() {
    for (;;) {
      journal->push_back("tick");
      co_await engine::NextFrame();
    }
  }
};

class RoutineTest : public EngineFixture {
 protected:
  Sequencer* MakeSequencer(GameObject* g = nullptr) {
    auto* s = (g ? g : Create("S"))->AddComponent<Sequencer>();
    s->journal = &journal;
    return s;
  }
  // Steps before it looks, so the result is the number of frames stepped, counted from 1. It
  // searches the whole journal, so an entry already present gives 1. Returns -1 if the entry is
  // not found within limit frames.
  int FramesUntil(const std::string& entry, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      Step();
      if (std::find(journal.begin(), journal.end(), entry) != journal.end()) return i;
    }
    return -1;
  }
};

TEST_F(RoutineTest, RunsSynchronouslyToItsFirstWaitThenResumesAfterScaledTime) {
  Sequencer* s = MakeSequencer();
  s->StartRoutine(s->Scaled(1.0f));
  EXPECT_EQ(journal, (Journal{"scaled:begin"}));
  // One second at 30 frames per second is exactly 30 frames, despite summed rounding.
  EXPECT_EQ(FramesUntil("scaled:end"), 30);
  EXPECT_EQ(s->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
  Sequencer* s = MakeSequencer();
  s->StartRoutine(s->Scaled(0.5f));
  s->StartRoutine(s->Real(0.5f));
  Time::SetTimeScale(0.0f);
  // Thirty frames are one real second, twice what the real wait needs, while the scaled wait uses
  // up none of its half second and still takes 15 frames afterwards.
  Step(30);
  EXPECT_NE(std::find(journal.begin(), journal.end(), "real:end"), journal.end());
  EXPECT_EQ(std::find(journal.begin(), journal.end(), "scaled:end"), journal.end());
  EXPECT_EQ(Time::time(), 0.0) << "paused time does not advance";
  Time::SetTimeScale(1.0f);
  EXPECT_EQ(FramesUntil("scaled:end"), 15);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndInsideTheOuterOne) {
  Sequencer* s = MakeSequencer();
  s->StartRoutine(s->Outer());
  EXPECT_EQ(journal, (Journal{"outer:begin", "inner:0"}));
  Step();
  EXPECT_EQ(journal.back(), "inner:1");
  Step();
  // The second frame ends the first inner routine, and the outer one goes on in that same frame to
  // start the next, which logs before waiting. Finishing a nested routine costs no extra frame.
  EXPECT_EQ(journal,
            (Journal{"outer:begin", "inner:0", "inner:1", "outer:after-inner", "inner:0"}));
  Step();
  EXPECT_EQ(journal.back(), "outer:end");
  EXPECT_EQ(s->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, WaitUntilIsCheckedEachFrameFromTheNextOn) {
  Sequencer* s = MakeSequencer();
  bool flag = true;
  s->StartRoutine(s->Until(&flag));
  EXPECT_TRUE(journal.empty()) << "even a true condition waits for the next frame";
  // Lowered before any frame is stepped, so the earlier true value must not have been remembered.
  flag = false;
  Step(5);
  EXPECT_TRUE(journal.empty());
  flag = true;
  Step();
  EXPECT_EQ(journal, (Journal{"until:end"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndDisablingAComponentDoesNot) {
  GameObject* g = Create("G");
  Sequencer* s = MakeSequencer(g);
  s->StartRoutine(s->Forever());
  Step(2);
  // One tick from the start itself plus one for each of the two frames.
  EXPECT_EQ(journal.size(), 3u);

  s->SetEnabled(false);
  Step();
  EXPECT_EQ(journal.size(), 4u) << "a disabled component's routines keep running";

  g->SetActive(false);
  Step(3);
  EXPECT_EQ(journal.size(), 4u);
  EXPECT_EQ(s->runningRoutineCount(), 0);
  g->SetActive(true);
  Step(3);
  EXPECT_EQ(journal.size(), 4u) << "re-activation does not bring a stopped routine back";
  EXPECT_TRUE(s->StartRoutine(s->Forever()).valid()) << "an active object can start it again";
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
  GameObject* g = Create("G", nullptr, false);
  Sequencer* s = MakeSequencer(g);
  // Calling Forever only creates the routine; its body has not run, which is why the journal stays
  // empty when the start is refused.
  EXPECT_FALSE(s->StartRoutine(s->Forever()).valid());
  EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineTest, StopRoutineStopsOneAndAStaleHandleIsHarmless) {
  Sequencer* s = MakeSequencer();
  auto first = s->StartRoutine(s->Forever());
  s->StartRoutine(s->Scaled(0.1f));
  s->StopRoutine(first);
  // The handle is stale by now; the second stop must leave the other routine alone, which still
  // reaches its end after 0.1 seconds, about three frames.
  s->StopRoutine(first);
  Step(5);
  EXPECT_EQ(journal, (Journal{"tick", "scaled:begin", "scaled:end"}));
}

// A routine that stops every routine of its own component, itself included, and starts a new
// one, as an exit sequence does.
class SelfStopper : public Component {
 public:
  Journal* journal = nullptr;
  Routine First() {
    co_await engine::NextFrame();
    // Stopping does not cut off the code that is running: First carries on to its next co_await
    // and is never resumed from there. Second is started after the stop, so it is not caught by
    // it.
    StopAllRoutines();
    StartRoutine(Second());
    journal->push_back("first:after-stop");
    co_await engine::NextFrame();
    journal->push_back("first:must-not-run");
  }
  Routine Second() {
    journal->push_back("second:begin");
    co_await engine::NextFrame();
    journal->push_back("second:end");
  }
};

TEST_F(RoutineTest, ARoutineCanStopItselfAndStartAnother) {
  auto* s = Create("S")->AddComponent<SelfStopper>();
  s->journal = &journal;
  s->StartRoutine(s->First());
  Step(4);
  // Second logs its beginning inside StartRoutine, ahead of the line that follows the call in
  // First.
  EXPECT_EQ(journal, (Journal{"second:begin", "first:after-stop", "second:end"}));
  EXPECT_EQ(s->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, DelayedCallsRunInScaledTimeAndCancelByNameOrAll) {
  auto* c = Create("C")->AddComponent<Sequencer>();
  int a = 0, b = 0, r = 0;
  c->Invoke("A", 0.5f, [&] { ++a; });
  c->Invoke("B", 0.5f, [&] { ++b; });
  c->InvokeRepeating("R", 0.1f, 0.1f, [&] { ++r; });
  EXPECT_TRUE(c->IsInvoking("A"));
  c->CancelInvoke("B");
  EXPECT_FALSE(c->IsInvoking("B"));

  Time::SetTimeScale(0.0f);
  Step(30);
  EXPECT_EQ(a + r, 0) << "paused delayed calls wait";
  Time::SetTimeScale(1.0f);
  Step(15);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // Fifteen frames are 0.5 seconds, so calls due at 0.1, 0.2, 0.3, 0.4 and 0.5 have run.
  EXPECT_EQ(r, 5);
  EXPECT_FALSE(c->IsInvoking("A"));
  c->CancelInvoke();
  Step(10);
  // Ten more frames would have brought three further calls had the repeating one not been
  // cancelled.
  EXPECT_EQ(r, 5);
  EXPECT_FALSE(c->IsInvoking());
}

TEST_F(RoutineTest, DelayedCallsOutliveDeactivationButNotTheComponent) {
  GameObject* g = Create("G");
  auto* c = g->AddComponent<Sequencer>();
  int calls = 0;
  c->Invoke("Return", 0.1f, [&] { ++calls; });
  g->SetActive(false);
  Step(5);
  EXPECT_EQ(calls, 1);

  // The object is still inactive here, and it is destroyed before the 0.1 seconds are up; the five
  // frames then go past that time without the count changing.
  c->Invoke("Again", 0.1f, [&] { ++calls; });
  engine::Component::Destroy(g);
  Step(5);
  EXPECT_EQ(calls, 1);
}

}  // namespace
