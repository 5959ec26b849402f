/*
 * Places a local circle in world space and passes its radius to the field visitor.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

Shape2D CircleCollider2D::WorldShape() const {
  const glm::mat4& m = transform()->localToWorldMatrix();
  // The offset takes the full matrix columns, so it turns and stretches with the parents even
  // though the outline stays round.
  glm::vec2 center = glm::vec2(m[0]) * offset.x + glm::vec2(m[1]) * offset.y + glm::vec2(m[3]);
  // Axis lengths in 3D are the world scale whatever the rotation.
  float scale = std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])));
  return Shape2D::Circle(center, radius * scale);
}

void CircleCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v("radius", radius);
  v.Range("radius", radius, 0.0f, kMaxColliderExtent);
}

}  // namespace engine
