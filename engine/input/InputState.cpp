/*
 * Tracks what is held, what changed this frame and which touches exist, from events fed in one by
 * one. BeginFrame clears the previous frame's changes, then the feeding methods report each event
 * to the observer and update the state. Apply sends a recorded event through those same methods,
 * so replayed input follows the path of live input and is observed too. The static Input functions
 * look up the current engine's state on each call and keep nothing themselves.
 */
#include "engine/input/InputState.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/InputEvent.h"

namespace engine {

bool InputState::anyKey() const {
  return std::find(held_.begin(), held_.end(), true) != held_.end();
}

bool InputState::anyKeyDown() const {
  return std::find(down_.begin(), down_.end(), true) != down_.end();
}

// Held keys and buttons are left alone: a key pressed in frame 5 reports GetKeyDown in that frame
// only, but GetKey until it is released.
void InputState::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  mouseDown_.fill(false);
  mouseUp_.fill(false);
  scroll_ = glm::vec2(0.0f);
  // A touch that ended last frame is gone; one that began or moved is stationary until the
  // backend reports it moving again.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) {
                                  return t.phase == TouchPhase::Ended ||
                                         t.phase == TouchPhase::Canceled;
                                }),
                 touches_.end());
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
}

void InputState::Notify(const InputEvent& event) const {
  if (observer_) observer_(event);
}

// Index 0 is Key::Unknown and kKeys is one past the last real key. Only a change of state marks an
// edge, so a repeated press adds nothing. A press and release within one frame sets both down_ and
// up_ and leaves held_ false, so a quick tap still shows.
void InputState::SetKey(size_t i, bool pressed) {
  if (i == 0 || i >= kKeys) return;
  if (pressed && !held_[i]) down_[i] = true;
  if (!pressed && held_[i]) up_[i] = true;
  held_[i] = pressed;
}

void InputState::SetMouseButton(int button, bool pressed) {
  if (!ValidButton(button)) return;
  if (pressed && !mouseHeld_[button]) mouseDown_[button] = true;
  if (!pressed && mouseHeld_[button]) mouseUp_[button] = true;
  mouseHeld_[button] = pressed;
  mousePresent_ = true;
}

void InputState::KeyEvent(Key k, bool pressed) {
  size_t i = Index(k);
  // Returning before Notify keeps keys that have no slot out of a recording.
  if (i == 0 || i >= kKeys) return;
  Notify(InputEvent::KeyChange(k, pressed));
  SetKey(i, pressed);
}

void InputState::MouseButtonEvent(int button, bool pressed) {
  if (!ValidButton(button)) return;
  InputEvent e;
  e.kind = InputEvent::Kind::MouseButton;
  e.id = button;
  e.down = pressed;
  Notify(e);
  SetMouseButton(button, pressed);
}

void InputState::MouseMove(glm::vec2 position) {
  InputEvent e;
  e.kind = InputEvent::Kind::MouseMove;
  e.position = position;
  Notify(e);
  mousePosition_ = position;
  mousePresent_ = true;
}

void InputState::Scroll(glm::vec2 delta) {
  InputEvent e;
  e.kind = InputEvent::Kind::Scroll;
  e.position = delta;
  Notify(e);
  scroll_ += delta;
}

void InputState::TouchEvent(int fingerId, TouchPhase phase, glm::vec2 position) {
  // The observer gets the phase as it was passed in, before the adjustment below; a replay makes
  // the same adjustment again.
  Notify(InputEvent::Touched(fingerId, phase, position));
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == touches_.end()) {
    // A finger first seen in mid-gesture is reported as Began, so each new touch that is not
    // already ending has a start.
    if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) phase = TouchPhase::Began;
    touches_.push_back({fingerId, position, glm::vec2(0.0f), phase});
    return;
  }
  // A touch that began this frame keeps reporting Began so the press is never lost.
  if (it->phase != TouchPhase::Began || phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
    it->phase = phase;
  // Adds up over the frame: moving from x 10 to 14 and then to 20 gives 4 + 6 = 10.
  it->deltaPosition += position - it->position;
  it->position = position;
}

void InputState::ReleaseAll() {
  InputEvent e;
  e.kind = InputEvent::Kind::ReleaseAll;
  Notify(e);
  // Calls SetKey and SetMouseButton directly so that the observer sees the single ReleaseAll, not
  // one event per key. Held keys still get their up edge. Touches stay listed as Canceled until
  // the next BeginFrame removes them.
  for (size_t i = 0; i < kKeys; ++i) SetKey(i, false);
  for (int b = 0; b < kMouseButtons; ++b) SetMouseButton(b, false);
  for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
}

void InputState::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Key:
      KeyEvent(e.key, e.down);
      break;
    case InputEvent::Kind::MouseButton:
      MouseButtonEvent(e.id, e.down);
      break;
    case InputEvent::Kind::MouseMove:
      MouseMove(e.position);
      break;
    case InputEvent::Kind::Scroll:
      Scroll(e.position);
      break;
    case InputEvent::Kind::Touch:
      TouchEvent(e.id, e.phase, e.position);
      break;
    case InputEvent::Kind::ReleaseAll:
      ReleaseAll();
      break;
  }
}

bool Input::GetKey(Key k) { return state().GetKey(k); }
bool Input::GetKeyDown(Key k) { return state().GetKeyDown(k); }
bool Input::GetKeyUp(Key k) { return state().GetKeyUp(k); }
bool Input::GetMouseButton(int b) { return state().GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return state().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return state().GetMouseButtonUp(b); }
glm::vec2 Input::mousePosition() { return state().mousePosition(); }
glm::vec2 Input::mouseScrollDelta() { return state().mouseScrollDelta(); }
int Input::touchCount() { return state().touchCount(); }
// at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and throws
// as well.
const Touch& Input::GetTouch(int index) { return state().touches().at(static_cast<size_t>(index)); }
InputState& Input::state() { return Engine::Current().input(); }

}  // namespace engine
