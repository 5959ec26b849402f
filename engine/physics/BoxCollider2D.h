#pragma once

#include <glm/glm.hpp>

#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of `size` around `offset` in the object's local space.
class BoxCollider2D : public Collider2D {
 public:
  glm::vec2 size{1.0f, 1.0f};

  Shape2D WorldShape() const override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
