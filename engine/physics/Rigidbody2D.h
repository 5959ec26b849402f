#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Physics2D;

// Moves its object in the physics step and makes its colliders (on the object and its
// children) count for triggers: two colliders only meet when at least one of them has a body.
// There are no forces; the game sets velocities.
class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  // World units per second, applied as a world-space translation.
  glm::vec2 velocity{0.0f};
  // Degrees per second about Z.
  float angularVelocity = 0.0f;
  // Off: the body stays where it is and its colliders leave every contact, as if switched off.
  bool simulated = true;

  void Fields(FieldVisitor& v) override;
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class Physics2D;

  Physics2D* world_ = nullptr;
  int32_t slot_ = -1;
};

}  // namespace engine
