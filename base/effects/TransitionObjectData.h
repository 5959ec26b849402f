#pragma once

#include <glm/glm.hpp>

namespace base {

// One pose of a transitioned object: the saved normal pose, or the start pose of an enter and
// the end pose of a leave. The UI component keeps its anchored position in pos.x and pos.y and
// uses the two canvas flags; the sprite and mesh components keep the world position.
struct TransitionObjectData {
  glm::vec3 angle{0.0f};  // local Euler angles, degrees
  glm::vec3 pos{0.0f};
  glm::vec3 scale{1.0f};  // local scale
  float alpha = 1.0f;
  bool canvasInteractable = true;
  bool canvasIgnoreParentGroup = false;
};

}  // namespace base
