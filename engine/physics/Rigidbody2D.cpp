/*
 * Registers a body with the current physics world while enabled, and removes it on disable or
 * destruction.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/data/FieldVisitor.h"
#include "engine/physics/Physics2D.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->RemoveBody(this);
}

void Rigidbody2D::Fields(FieldVisitor& v) {
  v("velocity", velocity);
  v("angularVelocity", angularVelocity);
  v("simulated", simulated);
}

void Rigidbody2D::OnEnable() {
  if (Physics2D* world = Physics2D::Current()) world->AddBody(this);
}

void Rigidbody2D::OnDisable() {
  // Uses the stored world, not Current(), which may differ by now.
  if (world_) world_->RemoveBody(this);
}

}  // namespace engine
