#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class Key : uint16_t {
  Unknown,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Keypad0,
  Keypad1,
  Keypad2,
  Keypad3,
  Keypad4,
  Keypad5,
  Keypad6,
  Keypad7,
  Keypad8,
  Keypad9,
  KeypadPlus,
  KeypadMinus,
  KeypadEnter,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Home,
  End,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  // Gamepad shoulders and triggers arrive as these two, so the game sees one pair of buttons.
  GamepadLeft,
  GamepadRight,
  LeftControl,
  RightControl,
  Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct InputEvent;

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};  // pixels, origin at the bottom left of the screen
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// What the player is doing this frame. Backends (and tests, and replays) feed events in; the
// frame loop calls BeginFrame first, which turns last frame's edges into steady state.
class InputState {
 public:
  static constexpr int kMouseButtons = 3;

  bool GetKey(Key k) const { return held_[Index(k)]; }
  bool GetKeyDown(Key k) const { return down_[Index(k)]; }
  bool GetKeyUp(Key k) const { return up_[Index(k)]; }
  bool anyKey() const;
  bool anyKeyDown() const;

  bool GetMouseButton(int b) const { return ValidButton(b) && mouseHeld_[b]; }
  bool GetMouseButtonDown(int b) const { return ValidButton(b) && mouseDown_[b]; }
  bool GetMouseButtonUp(int b) const { return ValidButton(b) && mouseUp_[b]; }
  glm::vec2 mousePosition() const { return mousePosition_; }
  glm::vec2 mouseScrollDelta() const { return scroll_; }
  bool mousePresent() const { return mousePresent_; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const std::vector<Touch>& touches() const { return touches_; }

  // Feeding.
  void BeginFrame();
  void KeyEvent(Key k, bool pressed);
  void MouseButtonEvent(int button, bool pressed);
  void MouseMove(glm::vec2 position);
  void Scroll(glm::vec2 delta);
  void TouchEvent(int fingerId, TouchPhase phase, glm::vec2 position);
  // Everything released, as when the window loses focus.
  void ReleaseAll();
  // Any of the above, as one event.
  void Apply(const InputEvent& event);

  // Sees every event fed in, in order, before it takes effect (a replay's recorder). BeginFrame
  // is not an event: it follows from the frame loop.
  void SetObserver(std::function<void(const InputEvent&)> observer) {
    observer_ = std::move(observer);
  }

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }
  void Notify(const InputEvent& event) const;
  void SetKey(size_t index, bool pressed);
  void SetMouseButton(int button, bool pressed);

  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> down_{};
  std::array<bool, kKeys> up_{};
  std::array<bool, kMouseButtons> mouseHeld_{};
  std::array<bool, kMouseButtons> mouseDown_{};
  std::array<bool, kMouseButtons> mouseUp_{};
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 scroll_{0.0f};
  bool mousePresent_ = false;
  std::vector<Touch> touches_;
  std::function<void(const InputEvent&)> observer_;
};

// The game's view of the current engine's input.
class Input {
 public:
  static bool GetKey(Key k);
  static bool GetKeyDown(Key k);
  static bool GetKeyUp(Key k);
  static bool GetMouseButton(int b);
  static bool GetMouseButtonDown(int b);
  static bool GetMouseButtonUp(int b);
  static glm::vec2 mousePosition();
  static glm::vec2 mouseScrollDelta();
  static int touchCount();
  // Touch by index this frame; index must be below touchCount().
  static const Touch& GetTouch(int index);
  static InputState& state();
};

}  // namespace engine
