#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// What a pointer handler learns about the pointer that reached it.
struct PointerEventData {
  // EventSystem::kMousePointerId for the mouse's left button, otherwise the touch's fingerId.
  int pointerId = -1;
  // Screen pixels from the bottom left.
  glm::vec2 position{0.0f};
  glm::vec2 pressPosition{0.0f};
  // The object that took the press (the handler's own object).
  GameObject* pointerPress = nullptr;
  // The topmost raycast target under the pointer now, or null.
  GameObject* pointerCurrentRaycast = nullptr;
  // The release was a cancel (the system took the touch): no click follows.
  bool canceled = false;
};

}  // namespace engine
