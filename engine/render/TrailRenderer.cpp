/*
 * Records where an object has been and rebuilds a fading ribbon from that each time it is
 * collected. LateUpdate advances a private clock, retires old points and may push a new one;
 * Collect then reads the same ring and clock without changing them, so ages are those of the last
 * LateUpdate. The most recently retired point is kept to let the tail end slide.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void TrailRenderer::Fields(FieldVisitor& v) {
  Renderable::Fields(v);
  v("time", time);
  v("minVertexDistance", minVertexDistance);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  v("widthCurve", widthCurve);
  v("colorGradient", colorGradient);
  v("emitting", emitting);
}

void TrailRenderer::Clear() {
  first_ = 0;
  count_ = 0;
  hasExpired_ = false;
}

glm::vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= count_) return glm::vec3(0.0f);
  return At(static_cast<size_t>(index)).position;
}

void TrailRenderer::Push(const Point& p) {
  // An empty ring also lands here, so the modulo below never divides by zero.
  if (count_ == ring_.size()) {
    // Grow and unroll the ring; only while the trail is longer than ever before.
    std::vector<Point> grown;
    grown.reserve(std::max<size_t>(16, ring_.size() * 2));
    for (size_t i = 0; i < count_; ++i) grown.push_back(At(i));
    // The vector's size is the modulus, so it must cover the whole capacity; slots past count_ are
    // blanks.
    grown.resize(grown.capacity());
    ring_.swap(grown);
    first_ = 0;
  }
  ring_[(first_ + count_) % ring_.size()] = p;
  ++count_;
}

void TrailRenderer::LateUpdate() {
  clock_ += Time::deltaTime();
  while (count_ > 0 && clock_ - At(0).birth >= time) {
    expired_ = At(0);
    hasExpired_ = true;
    first_ = (first_ + 1) % ring_.size();
    --count_;
  }
  if (count_ == 0) hasExpired_ = false;
  if (!emitting) return;
  const glm::vec3 here = transform()->position();
  if (count_ == 0 || glm::distance(here, At(count_ - 1).position) >= minVertexDistance)
    Push({here, clock_});
}

float TrailRenderer::WidthAt(float u) const {
  return widthCurve.empty() ? startWidth + (endWidth - startWidth) * u : widthCurve.Evaluate(u);
}

void TrailRenderer::Collect(RenderList& list, const RenderContext& /*context*/) {
  // Also keeps the age division in add from dividing by zero.
  if (time <= 0.0f) return;
  strip_.Clear();
  auto add = [&](const glm::vec3& p, float age) {
    float u = std::clamp(age / time, 0.0f, 1.0f);
    strip_.Add(p, WidthAt(u), colorGradient.Evaluate(u));
  };
  if (emitting) {
    const glm::vec3 here = transform()->position();
    if (count_ == 0 || here != At(count_ - 1).position) add(here, 0.0f);
  }
  for (size_t i = count_; i-- > 0;) add(At(i).position, clock_ - At(i).birth);
  if (hasExpired_ && count_ > 0) {
    // Where the line between the oldest live point and the last expired one is exactly `time`
    // old.
    const Point& oldest = At(0);
    float span = oldest.birth - expired_.birth;
    // With time 0.5, clock 1.4 and births 1.0 and 0.8, the cutoff is 0.9 and f is 0.5: the tail
    // ends halfway.
    float f = span > 0.0f ? std::clamp((oldest.birth - (clock_ - time)) / span, 0.0f, 1.0f) : 1.0f;
    add(glm::mix(oldest.position, expired_.position, f), time);
  }
  strip_.Submit(list, WorldSortKey(), false);
}

}  // namespace engine
