#include "engine/physics/Shape2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

glm::vec2 Perp(glm::vec2 a) { return {-a.y, a.x}; }
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Half-width of a box's shadow on axis n (n need not be unit length).
float Reach(const Shape2D& box, glm::vec2 n) {
  return std::abs(glm::dot(box.u, n)) + std::abs(glm::dot(box.v, n));
}

bool SeparatedOn(glm::vec2 n, glm::vec2 d, const Shape2D& a, const Shape2D& b) {
  return std::abs(glm::dot(d, n)) > Reach(a, n) + Reach(b, n);
}

bool BoxBox(const Shape2D& a, const Shape2D& b) {
  glm::vec2 d = b.center - a.center;
  // The edge normals are enough for proper boxes. The centre line settles the degenerate ones
  // (a box scaled to a line or a point, as pop-in animations do) that the normals cannot.
  return !SeparatedOn(Perp(a.u), d, a, b) && !SeparatedOn(Perp(a.v), d, a, b) &&
         !SeparatedOn(Perp(b.u), d, a, b) && !SeparatedOn(Perp(b.v), d, a, b) &&
         !SeparatedOn(d, d, a, b);
}

glm::vec2 ClosestOnSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  glm::vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

float Distance2(glm::vec2 a, glm::vec2 b) {
  glm::vec2 d = a - b;
  return glm::dot(d, d);
}

// Entry of the ray origin + t * w (t in [0, maxT]) into the zonotope centre ± Σ gens[i]; a box is
// one with two generators, the difference of two boxes one with four. Every slab that holds the
// shape may be clipped against, so the generators themselves and the ray's own axes join the
// edge normals: that keeps flat and point-like shapes exact.
bool RayZonotope(glm::vec2 origin, glm::vec2 w, float maxT, glm::vec2 center, const glm::vec2* gens,
                 int count, float& tOut) {
  glm::vec2 axes[10];
  int n = 0;
  for (int i = 0; i < count; ++i) {
    axes[n++] = Perp(gens[i]);
    axes[n++] = gens[i];
  }
  axes[n++] = Perp(w);
  axes[n++] = w;
  float lo = 0.0f;
  float hi = maxT;
  glm::vec2 m = center - origin;
  for (int a = 0; a < n; ++a) {
    glm::vec2 axis = axes[a];
    if (axis.x == 0.0f && axis.y == 0.0f) continue;
    float reach = 0.0f;
    for (int i = 0; i < count; ++i) reach += std::abs(glm::dot(gens[i], axis));
    float s0 = glm::dot(m, axis);
    float k = glm::dot(w, axis);
    if (std::abs(k) < 1e-12f) {
      if (std::abs(s0) > reach) return false;
      continue;
    }
    float t0 = (s0 - reach) / k;
    float t1 = (s0 + reach) / k;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return false;
  }
  tOut = lo;
  return true;
}

bool RayCircle(glm::vec2 origin, glm::vec2 w, float maxT, glm::vec2 center, float r, float& tOut) {
  glm::vec2 f = origin - center;
  float c = glm::dot(f, f) - r * r;
  if (c <= 0.0f) {
    tOut = 0.0f;
    return true;
  }
  float b = glm::dot(f, w);
  float disc = b * b - c;
  if (b > 0.0f || disc < 0.0f) return false;
  float t = -b - std::sqrt(disc);
  if (t > maxT) return false;
  tOut = std::max(t, 0.0f);
  return true;
}

// First t at which a point moving along the ray comes within r of the box: the box grown by r
// is the union of the box and the four capsules around its edges, and a ray starting outside
// reaches a capsule first.
bool RayRoundedBox(glm::vec2 origin, glm::vec2 w, float maxT, const Shape2D& box, float r,
                   float& tOut) {
  if (Distance2(box.ClosestPoint(origin), origin) <= r * r) {
    tOut = 0.0f;
    return true;
  }
  const glm::vec2 corners[4] = {box.center + box.u + box.v, box.center - box.u + box.v,
                                box.center - box.u - box.v, box.center + box.u - box.v};
  bool hit = false;
  float best = maxT;
  for (int i = 0; i < 4; ++i) {
    glm::vec2 a = corners[i];
    glm::vec2 b = corners[(i + 1) % 4];
    float t;
    if (RayCircle(origin, w, best, a, r, t)) {
      best = t;
      hit = true;
    }
    glm::vec2 edge = b - a;
    float len = glm::length(edge);
    if (len <= 0.0f) continue;
    const glm::vec2 gens[2] = {edge * 0.5f, Perp(edge) * (r / len)};
    if (RayZonotope(origin, w, best, (a + b) * 0.5f, gens, r > 0.0f ? 2 : 1, t)) {
      best = t;
      hit = true;
    }
  }
  if (hit) tOut = best;
  return hit;
}

// A representative contact point of two touching (or overlapping) boxes: the corners of each
// that lie on or in the other, averaged, which is the middle of the touching edge for the
// flat-on contacts casts mostly make.
glm::vec2 BoxContactPoint(const Shape2D& a, const Shape2D& b) {
  float scale =
      1.0f + std::max(std::abs(a.u.x) + std::abs(a.u.y) + std::abs(a.v.x) + std::abs(a.v.y),
                      std::abs(b.u.x) + std::abs(b.u.y) + std::abs(b.v.x) + std::abs(b.v.y));
  float tolerance2 = (1e-4f * scale) * (1e-4f * scale);
  glm::vec2 sum{0.0f};
  int count = 0;
  const Shape2D* boxes[2] = {&a, &b};
  for (int k = 0; k < 2; ++k) {
    const Shape2D& from = *boxes[k];
    const Shape2D& into = *boxes[1 - k];
    const glm::vec2 corners[4] = {from.center + from.u + from.v, from.center - from.u + from.v,
                                  from.center - from.u - from.v, from.center + from.u - from.v};
    for (glm::vec2 c : corners) {
      if (Distance2(into.ClosestPoint(c), c) <= tolerance2) {
        sum += c;
        ++count;
      }
    }
  }
  if (count > 0) return sum / static_cast<float>(count);
  // Crossed boxes with no corner inside either: the middle of the shared bounds is inside both.
  Bounds2D ba = a.bounds();
  Bounds2D bb = b.bounds();
  glm::vec2 lo = glm::max(ba.min(), bb.min());
  glm::vec2 hi = glm::min(ba.max(), bb.max());
  return (lo + hi) * 0.5f;
}

}  // namespace

Shape2D Shape2D::Box(glm::vec2 center, glm::vec2 u, glm::vec2 v) {
  Shape2D s;
  s.kind = Kind::Box;
  s.center = center;
  s.u = u;
  s.v = v;
  return s;
}

Shape2D Shape2D::Circle(glm::vec2 center, float radius) {
  Shape2D s;
  s.kind = Kind::Circle;
  s.center = center;
  s.radius = std::abs(radius);
  return s;
}

Shape2D Shape2D::OrientedBox(glm::vec2 center, glm::vec2 size, float angleDeg) {
  float a = glm::radians(angleDeg);
  glm::vec2 x(std::cos(a), std::sin(a));
  glm::vec2 half = glm::abs(size) * 0.5f;
  return Box(center, x * half.x, Perp(x) * half.y);
}

Bounds2D Shape2D::bounds() const {
  if (kind == Kind::Circle) return Bounds2D(center, glm::vec2(2.0f * radius));
  return Bounds2D(center, 2.0f * (glm::abs(u) + glm::abs(v)));
}

bool Shape2D::finite() const {
  // NaN and infinities survive a sum (inf - inf is NaN), so one test covers every component; a
  // shape so large that the sum overflows is nowhere near the screen either.
  return std::isfinite(center.x + center.y + u.x + u.y + v.x + v.y + radius);
}

bool Shape2D::Contains(glm::vec2 point) const {
  if (kind == Kind::Circle) return Distance2(point, center) <= radius * radius;
  return ClosestPoint(point) == point;
}

glm::vec2 Shape2D::ClosestPoint(glm::vec2 point) const {
  if (kind == Kind::Circle) {
    glm::vec2 d = point - center;
    float len2 = glm::dot(d, d);
    if (len2 <= radius * radius) return point;
    return center + d * (radius / std::sqrt(len2));
  }
  glm::vec2 d = point - center;
  float det = Cross(u, v);
  if (std::abs(det) > 1e-12f * (glm::dot(u, u) + glm::dot(v, v))) {
    // Solve d = s u + t v; inside when both coordinates are within [-1, 1].
    float s = Cross(d, v) / det;
    float t = Cross(u, d) / det;
    if (std::abs(s) <= 1.0f && std::abs(t) <= 1.0f) return point;
  }
  const glm::vec2 corners[4] = {center + u + v, center - u + v, center - u - v, center + u - v};
  glm::vec2 best = corners[0];
  float bestD2 = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 4; ++i) {
    glm::vec2 q = ClosestOnSegment(point, corners[i], corners[(i + 1) % 4]);
    float d2 = Distance2(q, point);
    if (d2 < bestD2) {
      bestD2 = d2;
      best = q;
    }
  }
  return best;
}

float Shape2D::DistanceSquared(glm::vec2 point) const {
  if (kind == Kind::Box) {
    // Nearly every box is a true rectangle (no shear): clamping in its own frame is exact there
    // and far cheaper than walking the edges.
    float uu = glm::dot(u, u);
    float vv = glm::dot(v, v);
    float uv = glm::dot(u, v);
    if (uu > 0.0f && vv > 0.0f && uv * uv <= 1e-8f * uu * vv) {
      glm::vec2 d = point - center;
      float s = std::clamp(glm::dot(d, u) / uu, -1.0f, 1.0f);
      float t = std::clamp(glm::dot(d, v) / vv, -1.0f, 1.0f);
      return Distance2(d, u * s + v * t);
    }
  }
  return Distance2(ClosestPoint(point), point);
}

bool Overlap(const Shape2D& a, const Shape2D& b) {
  using K = Shape2D::Kind;
  if (a.kind == K::Circle && b.kind == K::Circle) {
    float r = a.radius + b.radius;
    return Distance2(a.center, b.center) <= r * r;
  }
  if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
  const Shape2D& box = a.kind == K::Box ? a : b;
  const Shape2D& circle = a.kind == K::Box ? b : a;
  return box.DistanceSquared(circle.center) <= circle.radius * circle.radius;
}

bool SweepBox(const Shape2D& cast, glm::vec2 dir, float maxDistance, const Shape2D& target,
              float& distance, glm::vec2& point) {
  float t = 0.0f;
  if (target.kind == Shape2D::Kind::Circle) {
    // Seen from the box, the circle's centre travels backwards towards it.
    if (!RayRoundedBox(target.center, -dir, maxDistance, cast, target.radius, t)) return false;
    Shape2D moved = cast;
    moved.center += dir * t;
    point = moved.ClosestPoint(target.center);
  } else {
    // The moving box's centre has to enter the target grown by the box: a zonotope with the
    // edges of both.
    const glm::vec2 gens[4] = {cast.u, cast.v, target.u, target.v};
    if (!RayZonotope(cast.center, dir, maxDistance, target.center, gens, 4, t)) return false;
    Shape2D moved = cast;
    moved.center += dir * t;
    point = BoxContactPoint(moved, target);
  }
  distance = t;
  return true;
}

}  // namespace engine
