#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "base/input/BaseTouchData.h"
#include "engine/input/InputState.h"

namespace base {

// Mouse, keyboard and touch input in one shape, over the engine's input state.
class BaseInputWrapper {
 public:
  static bool GetMouseButton(int n) { return engine::Input::GetMouseButton(n); }
  static bool GetMouseButtonDown(int n) { return engine::Input::GetMouseButtonDown(n); }
  static bool GetMouseButtonUp(int n) { return engine::Input::GetMouseButtonUp(n); }
  static glm::vec2 GetMousePosition() { return engine::Input::mousePosition(); }
  static glm::vec2 GetMouseScrollDelta() { return engine::Input::mouseScrollDelta(); }
  static bool GetKey(engine::Key k) { return engine::Input::GetKey(k); }
  static bool GetKeyDown(engine::Key k) { return engine::Input::GetKeyDown(k); }
  static bool GetKeyUp(engine::Key k) { return engine::Input::GetKeyUp(k); }
  static bool GetAnyKeyDown();
  static int GetTouchCount() { return engine::Input::touchCount(); }
  // Touch n (0-based), or none when there are fewer touches.
  static std::optional<BaseTouchData> GetTouch(int n);
};

}  // namespace base
