#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/input/InputState.h"

namespace engine {

// Key, mouse and touch events by frame, for scripted runs and replays:
//   { "events": [
//       { "frame": 30, "key": "RightArrow", "down": true },
//       { "frame": 45, "key": "RightArrow", "down": false },
//       { "frame": 60, "touch": 0, "phase": "began", "position": [270, 120] },
//       { "frame": 61, "touch": 0, "phase": "ended", "position": [270, 120] },
//       { "frame": 70, "mouse": 0, "down": true, "position": [810, 120] } ] }
// Frames count from 1, the first frame of the run; positions are screen pixels from the bottom
// left. An event reaches the game at the start of its frame, before anything updates.
class InputScript {
 public:
  struct Event {
    enum class Kind { Key, Mouse, Touch };
    int frame = 1;
    Kind kind = Kind::Key;
    Key key = Key::Unknown;
    int button = 0;  // mouse button, or touch finger id
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    bool hasPosition = false;
    glm::vec2 position{0.0f};
  };

  // A DataError names the file and JSON path of anything malformed.
  static InputScript Load(const std::string& path);
  static InputScript Parse(const nlohmann::json& j, const std::string& source);

  // Delivers the events of one frame, in file order.
  void Apply(int frame, InputState& input) const;
  const std::vector<Event>& events() const { return events_; }
  int lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  std::vector<Event> events_;  // sorted by frame, stable
};

}  // namespace engine
