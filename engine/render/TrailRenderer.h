#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineStrip.h"
#include "engine/render/Renderable.h"

namespace engine {

// A ribbon behind a moving object (bullets, ships). After each frame's movement (LateUpdate)
// the object's world position becomes a new trail point once it is minVertexDistance away from
// the last one; points live `time` seconds of scaled time. The ribbon runs from the object
// (0) to the oldest point (1): width and colour are looked up by a point's age over `time`, so
// the tail narrows and fades as it shrinks, and its end slides smoothly rather than jumping a
// segment at a time. Points sit in a ring that only grows, so steady trails don't allocate.
class TrailRenderer : public Renderable {
 public:
  float time = 0.5f;
  float minVertexDistance = 0.1f;
  float startWidth = 0.1f;
  float endWidth = 0.0f;
  Curve widthCurve;  // with keys: the width along the trail, instead of startWidth..endWidth
  Gradient colorGradient;
  bool emitting = true;  // off: no new points, the old ones still fade out

  // Forgets every point, e.g. before a pooled object reappears somewhere else.
  void Clear();
  // Stored points, oldest first (the live end at the object is not one of them).
  int positionCount() const { return static_cast<int>(count_); }
  glm::vec3 GetPosition(int index) const;

  void Fields(FieldVisitor& v) override;
  void LateUpdate() override;
  void Collect(RenderList& list, const RenderContext& context) override;

 private:
  struct Point {
    glm::vec3 position;
    float birth;
  };
  const Point& At(size_t i) const { return ring_[(first_ + i) % ring_.size()]; }
  void Push(const Point& p);
  float WidthAt(float u) const;

  std::vector<Point> ring_;
  size_t first_ = 0;  // oldest
  size_t count_ = 0;
  float clock_ = 0.0f;
  // The newest point that has expired: the tail slides from the oldest point towards it.
  Point expired_{};
  bool hasExpired_ = false;
  LineStrip strip_;
};

}  // namespace engine
