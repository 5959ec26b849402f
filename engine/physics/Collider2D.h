#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds2D.h"
#include "engine/physics/Shape2D.h"

namespace engine {

class Physics2D;
class Rigidbody2D;

// A trigger area following its object's transform, parent chain included (scale, Z rotation;
// X/Y turns flatten as the orthographic camera sees them). Every collider is a trigger: the
// game has no solid contacts, and isTrigger is kept only so data reads like the editor's.
//
// While active and enabled it takes part in the current Physics2D world. Turning it off while
// it touches something sends OnTriggerExit2D to both sides right away (inside a trigger
// callback: once the events already queued are out), so counters kept by either side stay
// balanced.
// The largest size, radius or offset a collider may be given, in world units (the playfield is
// a few dozen across).
constexpr float kMaxColliderExtent = 1.0e6f;

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  glm::vec2 offset{0.0f};
  bool isTrigger = true;

  // World-space axis-aligned bounds of the current transform.
  Bounds2D bounds() const;
  // The outline in world space, for the current transform.
  virtual Shape2D WorldShape() const = 0;
  bool OverlapPoint(glm::vec2 point) const;

  // The rigidbody this collider moves with: the nearest one on its object or a parent.
  Rigidbody2D* attachedRigidbody() const;
  // Taking part in a physics world right now.
  bool registered() const { return world_ != nullptr; }

  void Fields(FieldVisitor& v) override;
  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class Physics2D;

  Physics2D* world_ = nullptr;
  int32_t slot_ = -1;
  // Fresh on every registration, so contacts of an earlier life never match a later one; events
  // are ordered by these ids, which keeps replays exact.
  uint32_t id_ = 0;
};

}  // namespace engine
