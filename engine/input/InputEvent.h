#pragma once

#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/input/InputState.h"

namespace engine {

// One thing the player did, as the input state receives it: the unit replays record and play
// back. Applying the same events in the same order, frame by frame, gives the same input state.
struct InputEvent {
  enum class Kind : uint8_t { Key, MouseButton, MouseMove, Scroll, Touch, ReleaseAll };
  Kind kind = Kind::Key;
  Key key = Key::Unknown;
  int id = 0;  // mouse button or touch finger
  bool down = false;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};  // mouse and touch position, or scroll delta

  static InputEvent KeyChange(Key k, bool pressed);
  static InputEvent Touched(int finger, TouchPhase phase, glm::vec2 position);

  bool operator==(const InputEvent& other) const;

  // {"key": "LeftArrow", "down": true}, {"mouse": 0, "down": true}, {"move": [x, y]},
  // {"scroll": [x, y]}, {"touch": 0, "phase": "began", "position": [x, y]}, {"release": "all"}.
  // Positions keep every bit of their floats.
  nlohmann::ordered_json ToJson() const;
  // Reads what ToJson writes; fields other than these (a "frame", say) are the caller's. A
  // DataError names `source` and `at` (a JSON pointer) for anything malformed.
  static InputEvent FromJson(const nlohmann::json& j, const std::string& source,
                             const std::string& at);
};

}  // namespace engine
