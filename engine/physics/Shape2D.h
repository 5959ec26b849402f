#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Bounds2D.h"

namespace engine {

// A collider's outline in world space. Boxes are kept as a centre and two half-edge vectors
// (corners at center ± u ± v) rather than a size and an angle: a box under a rotated,
// non-uniformly scaled parent comes out sheared, and the narrow phase has to stay exact for it.
struct Shape2D {
  enum class Kind : uint8_t { Box, Circle };

  Kind kind = Kind::Box;
  glm::vec2 center{0.0f};
  glm::vec2 u{0.0f};
  glm::vec2 v{0.0f};
  float radius = 0.0f;

  static Shape2D Box(glm::vec2 center, glm::vec2 u, glm::vec2 v);
  static Shape2D Circle(glm::vec2 center, float radius);
  // An upright box of the given full size turned by angleDeg, as the cast queries take it.
  static Shape2D OrientedBox(glm::vec2 center, glm::vec2 size, float angleDeg);

  Bounds2D bounds() const;
  bool Contains(glm::vec2 point) const;
  // The point of the shape nearest to point (point itself when inside).
  glm::vec2 ClosestPoint(glm::vec2 point) const;
  // Squared distance from point to the shape, 0 inside (up to rounding).
  float DistanceSquared(glm::vec2 point) const;
  bool finite() const;
};

bool Overlap(const Shape2D& a, const Shape2D& b);

// Moves the box `cast` along the unit vector dir by up to maxDistance and reports the first
// touch with target: how far the box travelled and a world point of the contact. A cast that
// starts inside the target hits at distance 0.
bool SweepBox(const Shape2D& cast, glm::vec2 dir, float maxDistance, const Shape2D& target,
              float& distance, glm::vec2& point);

}  // namespace engine
