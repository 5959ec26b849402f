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
  for (int k = 1; k < static_cast<int>(Key::Count); ++k)
    EXPECT_EQ(engine::KeyFromName(engine::KeyName(static_cast<Key>(k))), static_cast<Key>(k));
  EXPECT_FALSE(engine::KeyFromName("Hyper").has_value());
}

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
    if (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == TouchPhase::Began)
      journal->push_back("touch@" + std::to_string(engine::Time::frameCount()));
  }
};

TEST_F(InputScriptRunTest, EventsReachTheGameInTheirFrame) {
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
