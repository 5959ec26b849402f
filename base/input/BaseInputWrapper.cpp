/*
 * Adds mouse presses to the any-key test and copies an engine touch into the game's own touch
 * type.
 */
#include "base/input/BaseInputWrapper.h"

namespace base {

bool BaseInputWrapper::GetAnyKeyDown() {
  const engine::InputState& s = engine::Input::state();
  if (s.anyKeyDown()) return true;
  for (int b = 0; b < engine::InputState::kMouseButtons; ++b)
    if (s.GetMouseButtonDown(b)) return true;
  return false;
}

// The range check covers negative indices too, so callers can probe any n and test the result.
std::optional<BaseTouchData> BaseInputWrapper::GetTouch(int n) {
  if (n < 0 || n >= engine::Input::touchCount()) return std::nullopt;
  const engine::Touch& t = engine::Input::GetTouch(n);
  BaseTouchData d;
  d.position = t.position;
  d.fingerIndex = t.fingerId;
  switch (t.phase) {
    case engine::TouchPhase::Began:
      d.phase = BaseTouchPhase::began;
      break;
    case engine::TouchPhase::Moved:
      d.phase = BaseTouchPhase::moved;
      break;
    case engine::TouchPhase::Stationary:
      d.phase = BaseTouchPhase::stationary;
      break;
    case engine::TouchPhase::Ended:
      d.phase = BaseTouchPhase::ended;
      break;
    // A phase outside the four above still yields a touch, with its position and finger but phase
    // none.
    default:
      d.phase = BaseTouchPhase::none;
      break;
  }
  return d;
}

}  // namespace base
