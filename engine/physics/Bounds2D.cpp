/*
 * Builds and tests boxes held as centre and full size, comparing centre distances with half sizes
 * on each axis.
 */
#include "engine/physics/Bounds2D.h"

#include <cmath>

namespace engine {

Bounds2D Bounds2D::FromMinMax(glm::vec2 min, glm::vec2 max) {
  return Bounds2D((min + max) * 0.5f, max - min);
}

bool Bounds2D::Intersects(const Bounds2D& other) const {
  glm::vec2 d = glm::abs(center - other.center);
  // Widths 2 and 4 give a reach of 3.
  glm::vec2 reach = (size + other.size) * 0.5f;
  return d.x <= reach.x && d.y <= reach.y;
}

bool Bounds2D::Contains(glm::vec2 point) const {
  glm::vec2 d = glm::abs(point - center);
  return d.x <= size.x * 0.5f && d.y <= size.y * 0.5f;
}

}  // namespace engine
