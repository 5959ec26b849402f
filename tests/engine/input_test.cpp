/*
 * Tests the path of input from raw events to game code: InputState turns events into held keys,
 * one-frame edges and touches, InputScript plays events from JSON at given frames, and InputEvent
 * carries a single event through JSON and back. The state tests drive InputState directly and call
 * BeginFrame themselves to move on a frame. The fixture tests run the whole engine, where a feed
 * fills the state at the start of a frame and a Probe component reads it in Update, writing what
 * it sees to a shared journal.
 */
#include "TestEngine.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/input/InputScript.h"
#include "engine/input/KeyNames.h"

using engine::InputScript;
using engine::InputState;
using engine::Key;
using engine::TouchPhase;

namespace {

TEST(InputStateTest, EdgesLastOneFrameAndTouchesSettle) {
  InputState in;
  in.KeyEvent(Key::A, true);
  in.TouchEvent(3, TouchPhase::Began, {1, 2});
  EXPECT_TRUE(in.GetKeyDown(Key::A));
  EXPECT_TRUE(in.GetKey(Key::A));
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown(Key::A));
  EXPECT_TRUE(in.GetKey(Key::A));
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
  in.TouchEvent(3, TouchPhase::Moved, {4, 6});
  // BeginFrame has settled the touch at (1, 2), so moving to (4, 6) gives a delta of (3, 4).
  EXPECT_EQ(in.touches()[0].deltaPosition, glm::vec2(3, 4));
  in.TouchEvent(3, TouchPhase::Ended, {4, 6});
  in.KeyEvent(Key::A, false);
  EXPECT_TRUE(in.GetKeyUp(Key::A));
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0) << "an ended touch is gone the frame after";

  // A touch that begins and ends within one frame still reports both.
  in.TouchEvent(5, TouchPhase::Began, {0, 0});
  in.TouchEvent(5, TouchPhase::Ended, {0, 0});
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
}

TEST(InputStateTest, KeyNamesRoundTrip) {
  // Starts at 1 because value 0 is left out of the round trip; Count is the end marker and not a
  // key.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    EXPECT_EQ(engine::KeyFromName(engine::KeyName(static_cast<Key>(k))), static_cast<Key>(k));
  EXPECT_FALSE(engine::KeyFromName("Hyper").has_value());
}

// Returns the parse error's text, or a fixed phrase when the script is accepted, so a case that
// wrongly parses fails with a readable difference.
std::string ScriptError(const char* text) {
  try {
    InputScript::Parse(engine::ParseJsonText(text, "input.json"), "input.json");
  } catch (const engine::DataError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(InputScriptTest, MalformedEventsNameTheirPlace) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each message gives the file name, then the JSON pointer of the offending value with array
  // indexes from 0, then the complaint. The misspelt "evnets" is reported as a missing events
  // array, not as an unknown field.
  const Case cases[] = {
      {R"({"events": [{"frame": 0, "key": "A", "down": true}]})",
       "input.json: /events/0/frame: expected whole number of at least 1"},
      {R"({"events": [{"frame": 1, "key": "Hyper", "down": true}]})",
       "input.json: /events/0/key: unknown key \"Hyper\""},
      {R"({"events": [{"frame": 1, "key": "A"}]})", "input.json: /events/0/down: missing"},
      {R"({"events": [{"frame": 1, "touch": 0, "phase": "tapped", "position": [1, 2]}]})",
       "input.json: /events/0/phase: expected began, moved, stationary, ended or canceled"},
      {R"({"events": [{"frame": 1, "key": "A", "mouse": 0, "down": true}]})",
       "input.json: /events/0: expected exactly one of \"key\", \"mouse\" or \"touch\""},
      {R"({"events": [{"frame": 1, "key": "A", "down": true, "when": 3}]})",
       "input.json: /events/0/when: unknown field"},
      {R"({"evnets": []})", "input.json: /events: expected an array of events"},
      {R"({"events": [{"frame": 1, "touch": 0, "phase": "began", "position": [1e39, 2]}]})",
       "input.json: /events/0/position: expected numbers within the range of a float"},
      {R"({"events": [{"frame": 1, "key": "A", "down": true}, {"frame": 1e400}]})",
       "input.json: /events/1/frame: number 1e400 is beyond the range of a double at line 1, "
       "column 63"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptError(c.json), c.message) << c.json;
}

class InputScriptRunTest : public enginetest::EngineFixture {};

// Reads the input at Update, as game code does.
class Probe : public engine::Component {
 public:
  std::vector<std::string>* journal = nullptr;
  void Update() override {
    if (engine::Input::GetKeyDown(Key::RightArrow))
      journal->push_back("down@" + std::to_string(engine::Time::frameCount()));
    if (engine::Input::GetKeyUp(Key::RightArrow))
      journal->push_back("up@" + std::to_string(engine::Time::frameCount()));
    // GetTouch(0) needs at least one touch, hence the count check first. Testing for Began keeps a
    // touch that stays down from being logged again in later frames.
    if (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == TouchPhase::Began)
      journal->push_back("touch@" + std::to_string(engine::Time::frameCount()));
  }
};

TEST_F(InputScriptRunTest, EventsReachTheGameInTheirFrame) {
  // The events are listed for frames 4, 2 and 3 on purpose: they must play by frame number, not by
  // their place in the file. lastFrame is then the highest frame, 4.
  InputScript script = InputScript::Parse(engine::ParseJsonText(R"({"events": [
      {"frame": 4, "key": "RightArrow", "down": false},
      {"frame": 2, "key": "RightArrow", "down": true},
      {"frame": 3, "touch": 1, "phase": "began", "position": [10, 10]}]})",
                                                                "s"),
                                          "s");
  Create("P")->AddComponent<Probe>()->journal = &journal;
  engine.SetInputFeed([&](InputState& in) { script.Apply(engine::Time::frameCount(), in); });
  Step(5);
  EXPECT_EQ(journal, (std::vector<std::string>{"down@2", "touch@3", "up@4"}));
  EXPECT_EQ(script.lastFrame(), 4);
}

}  // namespace

namespace {

using engine::InputEvent;

// Everything a frame's queries can tell about the input state.
std::string Snapshot(const InputState& in) {
  // Three characters per key stand for held, pressed this frame and released this frame, so a key
  // that has just gone down reads "hd." and one held since earlier reads "h..".
  std::string s;
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    s += in.GetKey(key) ? 'h' : '.';
    s += in.GetKeyDown(key) ? 'd' : '.';
    s += in.GetKeyUp(key) ? 'u' : '.';
  }
  for (int b = 0; b < InputState::kMouseButtons; ++b)
    s += std::to_string(in.GetMouseButton(b)) + std::to_string(in.GetMouseButtonDown(b)) +
         std::to_string(in.GetMouseButtonUp(b));
  auto v = [](glm::vec2 p) { return std::to_string(p.x) + "," + std::to_string(p.y) + ";"; };
  s += v(in.mousePosition()) + v(in.mouseScrollDelta()) + std::to_string(in.mousePresent());
  for (const engine::Touch& t : in.touches())
    s += "t" + std::to_string(t.fingerId) + std::to_string(static_cast<int>(t.phase)) +
         v(t.position) + v(t.deltaPosition);
  return s;
}

TEST(InputEventTest, RecordedEventsRebuildTheSameStateThroughTheirJson) {
  // What a recorder sees, written out and read back, fed into a second state frame by frame:
  // both states answer every query alike, to the last bit of a position.
  InputState live, replayed;
  std::vector<InputEvent> frame;
  // Each event goes through JSON text and back before it is stored, so the replayed state is built
  // from what a file would hold and not from the original event.
  live.SetObserver([&](const InputEvent& e) {
    frame.push_back(InputEvent::FromJson(engine::ParseJsonText(e.ToJson().dump(), "r"), "r", ""));
  });
  const std::vector<std::function<void(InputState&)>> frames = {
      [](InputState& in) {
        in.KeyEvent(Key::LeftArrow, true);
        in.MouseMove({0.1f, 1919.3f});
        in.MouseButtonEvent(0, true);
        in.TouchEvent(0, TouchPhase::Began, {540.25f, 1e-3f});
      },
      [](InputState& in) {
        in.Scroll({0.0f, -1.5f});
        in.TouchEvent(0, TouchPhase::Moved, {541.0f, 3.7f});
        in.TouchEvent(9, TouchPhase::Began, {12.0f, 34.0f});
        in.TouchEvent(9, TouchPhase::Ended, {12.0f, 34.0f});
        in.KeyEvent(Key::RightArrow, true);
        in.KeyEvent(Key::RightArrow, false);
      },
      // The window goes to the background: one event lets go of everything.
      [](InputState& in) { in.ReleaseAll(); },
      [](InputState& in) { in.MouseButtonEvent(2, false); },
  };
  std::vector<size_t> counts;
  for (const auto& play : frames) {
    // Both states must start the frame together, or edges and touch deltas would last longer in
    // one than in the other. The recorded list is emptied too, so that only this frame's events
    // are replayed.
    live.BeginFrame();
    replayed.BeginFrame();
    frame.clear();
    play(live);
    for (const InputEvent& e : frame) replayed.Apply(e);
    counts.push_back(frame.size());
    EXPECT_EQ(Snapshot(replayed), Snapshot(live));
  }
  // The second frame holds one scroll, three touch events and two key events, which makes 6. The
  // last frame's release of button 2 is recorded although that button was never pressed.
  EXPECT_EQ(counts, (std::vector<size_t>{4, 6, 1, 1})) << "a release of everything is one event";
}

TEST(InputEventTest, MalformedEventsNameTheirPlace) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"touch": 0, "phase": "began"})", "r: /e/position: expected [x, y]"},
      {R"({"touch": 0, "phase": "lifted", "position": [1, 2]})",
       "r: /e/phase: expected began, moved, stationary, ended or canceled"},
      {R"({"mouse": 3, "down": true})", "r: /e/mouse: expected a whole number from 0 to 2"},
      {R"({"key": "LeftArrow"})", "r: /e/down: expected true or false"},
      {R"({"move": [1]})", "r: /e/move: expected [x, y]"},
      {R"({"release": "some"})", "r: /e/release: expected \"all\""},
      {R"({"frame": 3})",
       "r: /e: expected one of \"key\", \"mouse\", \"move\", \"scroll\", \"touch\" or \"release\""},
      {R"([1, 2])", "r: /e: expected an input event object"},
  };
  for (const auto& [text, message] : cases) {
    try {
      InputEvent::FromJson(engine::ParseJsonText(text, "r"), "r", "/e");
      // Reached only when FromJson did not throw, so bad input that is accepted fails the test.
      ADD_FAILURE() << "accepted " << text;
    } catch (const engine::DataError& e) {
      EXPECT_EQ(std::string(e.what()), message) << text;
    }
  }
}

class QueuedInputTest : public enginetest::EngineFixture {};

// Presses a key from inside a frame, as the computer player does.
class Presser : public engine::Component {
 public:
  void Update() override {
    // Update runs after this frame's input was filled in, so the press queued in frame 2 has to
    // wait for frame 3.
    if (engine::Time::frameCount() == 2)
      engine::Engine::Current().QueueInput(InputEvent::KeyChange(Key::RightArrow, true));
  }
};

TEST_F(QueuedInputTest, QueuedInputArrivesAtTheNextFrameStartAfterTheFeed) {
  Create("P")->AddComponent<Probe>()->journal = &journal;
  Create("Q")->AddComponent<Presser>();
  std::vector<std::string> seen;
  engine.input().SetObserver([&](const InputEvent& e) {
    seen.push_back(std::string(e.kind == InputEvent::Kind::Key ? "key" : "other") + "@" +
                   std::to_string(engine::Time::frameCount()));
  });
  engine.SetInputFeed([&](InputState& in) {
    if (engine::Time::frameCount() == 3) in.MouseMove({1, 1});
  });
  Step(4);
  // In frame 3 the feed moves the mouse first and the queued key follows, both before Update, so
  // the Probe sees the press in that same frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"down@3"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"other@3", "key@3"}))
      << "the recorder sees the queued press in its frame, after the feed's events";
}

}  // namespace
