#pragma once

#include <glm/glm.hpp>

namespace engine {

class Collider2D;

// One hit of a cast query: what was hit, where, and how far the shape travelled to touch it.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  glm::vec2 point{0.0f};
  float distance = 0.0f;
};

}  // namespace engine
