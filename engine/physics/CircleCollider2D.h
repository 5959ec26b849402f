#pragma once

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle of `radius` around `offset`. It stays round under any scale: the radius grows with
// the larger of the object's world X and Y scale.
class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  Shape2D WorldShape() const override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
