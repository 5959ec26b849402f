/*
 * Ties a collider's enabled state to membership in a physics world, and answers bounds and point
 * tests from a WorldShape() computed anew on each call.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include "engine/data/FieldVisitor.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
  // The derived part is already gone here, so WorldShape() can no longer be called on this object.
  if (world_) world_->Forget(this);
}

Bounds2D Collider2D::bounds() const { return WorldShape().bounds(); }

bool Collider2D::OverlapPoint(glm::vec2 point) const { return WorldShape().Contains(point); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (Transform* t = transform(); t; t = t->parent()) {
    Rigidbody2D* body = t->gameObject()->GetComponent<Rigidbody2D>();
    // A disabled body is passed over and the climb goes on.
    if (body && body->enabled()) return body;
  }
  return nullptr;
}

void Collider2D::Fields(FieldVisitor& v) {
  v("offset", offset);
  // Squared and summed in the bounds and the spatial hash: past this they overflow to inf/NaN.
  v.Range("offset", std::min(offset.x, offset.y), -kMaxColliderExtent, kMaxColliderExtent);
  v.Range("offset", std::max(offset.x, offset.y), -kMaxColliderExtent, kMaxColliderExtent);
  v("isTrigger", isTrigger);
}

void Collider2D::OnEnable() {
  if (Physics2D* world = Physics2D::Current()) world->Register(this);
}

void Collider2D::OnDisable() {
  // Uses the world that was joined, which need not be the current one; null if none was.
  if (world_) world_->Unregister(this);
}

}  // namespace engine
