#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box in world space, as collider bounds report it.
struct Bounds2D {
  glm::vec2 center{0.0f};
  glm::vec2 size{0.0f};

  Bounds2D() = default;
  Bounds2D(glm::vec2 c, glm::vec2 s) : center(c), size(s) {}
  static Bounds2D FromMinMax(glm::vec2 min, glm::vec2 max);

  glm::vec2 extents() const { return size * 0.5f; }
  glm::vec2 min() const { return center - size * 0.5f; }
  glm::vec2 max() const { return center + size * 0.5f; }

  // Touching edges count: a trigger grazing another one should still hear about it.
  bool Intersects(const Bounds2D& other) const;
  bool Contains(glm::vec2 point) const;
};

}  // namespace engine
