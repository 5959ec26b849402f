#include "engine/physics/BoxCollider2D.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

Shape2D BoxCollider2D::WorldShape() const {
  // Columns of the world matrix carry scale and rotation of the whole parent chain; reading
  // them keeps a sheared box sheared instead of squaring it up.
  const glm::mat4& m = transform()->localToWorldMatrix();
  glm::vec2 x(m[0]);
  glm::vec2 y(m[1]);
  glm::vec2 center = x * offset.x + y * offset.y + glm::vec2(m[3]);
  return Shape2D::Box(center, x * (size.x * 0.5f), y * (size.y * 0.5f));
}

void BoxCollider2D::Fields(FieldVisitor& v) {
  Collider2D::Fields(v);
  v("size", size);
  v.Range("size", std::min(size.x, size.y), 0.0f, kMaxColliderExtent);
  v.Range("size", std::max(size.x, size.y), 0.0f, kMaxColliderExtent);
}

}  // namespace engine
