#include "game/dev/BotAim.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/enemies/MainEnemy.h"
#include "game/stages/EnemyPath.h"

namespace game {

namespace {

// The mover's own limits: a point after a segment closer than this counts as the segment's end,
// and a curved segment bulges by its length over 7 times 0.8 to 1.0 (drawn at random when the
// segment starts; the middle of that range here).
constexpr float kSamePoint = 1e-10f;
constexpr float kBendPerLength = 0.9f / 7.0f;
// Path points closer than this to the segment's end are the point it is heading for.
constexpr float kOnPoint = 1e-3f;
// Enough segments for any look-ahead the bot makes; a path of points on top of each other
// with no waits ends the walk here.
constexpr int kMaxSegments = 24;

struct Segment {
  glm::vec2 start{0.0f}, end{0.0f}, control{0.0f};
  bool curves = false;
  float time = 0.0f;   // enemy time into the segment
  float total = 0.0f;  // enemy time the segment takes
};

glm::vec2 At(const Segment& s, float time) {
  const float t = s.total > 0.0f ? std::clamp(time / s.total, 0.0f, 1.0f) : 1.0f;
  if (!s.curves) return s.start + (s.end - s.start) * t;
  const float u = 1.0f - t;
  return s.start * (u * u) + s.control * (2.0f * t * u) + s.end * (t * t);
}

// A segment from `start` to `end` with `next` the point after it, shaped as the mover shapes it.
Segment Shape(glm::vec2 start, glm::vec2 end, glm::vec2 next, const MainEnemy& e) {
  Segment s;
  s.start = start;
  s.end = end;
  const glm::vec2 a = end - start;
  const float length = glm::length(a);
  s.total = length > 0.0f && e.enemyData.speed > 0.0f ? length / e.enemyData.speed : 0.0f;
  const glm::vec2 d = next - end;
  s.curves = !e.enemyData.isProp && glm::dot(d, d) >= kSamePoint;
  if (!s.curves) return s;
  const glm::vec2 b = next - start;
  glm::vec2 u{0.0f};
  if (length > 1e-5f)
    u = std::atan2(a.x, a.y) > std::atan2(b.x, b.y) ? glm::vec2{a.y, -a.x} / length
                                                    : glm::vec2{-a.y, a.x} / length;
  s.control = start + a * 0.5f + u * (length * kBendPerLength);
  return s;
}

// The loops the walk has taken, so a loop whose count runs out on the way is left as the mover
// leaves it.
class LoopsTaken {
 public:
  int Left(const EnemyPathPoint& p, int index) const {
    for (int k = 0; k < used_; ++k)
      if (index_[k] == index) return p.n - taken_[k];
    return p.n;
  }
  void Take(int index) {
    for (int k = 0; k < used_; ++k)
      if (index_[k] == index) {
        ++taken_[k];
        return;
      }
    if (used_ == static_cast<int>(index_.size())) return;
    index_[used_] = index;
    taken_[used_++] = 1;
  }

 private:
  std::array<int, 4> index_{};
  std::array<int, 4> taken_{};
  int used_ = 0;
};

}  // namespace

glm::vec2 BotAim::Ahead(const MainEnemy& e, float ahead, const Field& field) {
  const glm::vec3 root = e.transform()->position();
  const glm::vec2 here{root.x, root.y};
  // Enemy time per second of game time: waits run on game time, movement on the enemy's.
  const float rate = field.speedFactor * e.speedModifier;
  if (ahead <= 0.0f || rate <= 0.0f) return here;

  Segment s;
  s.start = e.movingStart;
  s.end = e.movingEnd;
  s.control = e.movingControl;
  s.time = e.movingTime;
  s.total = e.movingTotalTime;
  {
    const glm::vec2 d = e.movingNext - e.movingEnd;
    s.curves = !e.enemyData.isProp && glm::dot(d, d) >= kSamePoint;
  }
  if (!e.moving) s.start = s.end = here, s.time = s.total = 0.0f;

  // The point the segment heads for, on the enemy's copy of its path.
  const EnemyPath* path = e.path.get();
  const int count = path ? static_cast<int>(path->points.size()) : 0;
  const glm::vec2 offset{field.halfWidth, 0.0f};
  int i = -1;
  for (int k = 0; k < count && i < 0; ++k)
    if (glm::length(path->points[static_cast<size_t>(k)].p + offset - s.end) < kOnPoint) i = k;

  float left = ahead;  // game seconds still to walk
  LoopsTaken loops;
  for (int segment = 0; segment < kMaxSegments; ++segment) {
    const float rest = std::max(0.0f, s.total - s.time) / rate;
    if (left < rest) return At(s, s.time + left * rate);
    left -= rest;
    // At the segment's end: off the path, or waiting on a point, it stays there. A wait under
    // way cannot be told from one starting, so a point with a wait holds the enemy for good.
    if (i < 0 || i >= count) return s.end;
    const EnemyPathPoint& p = path->points[static_cast<size_t>(i)];
    if (p.w > 0.0f) return s.end;
    left -= field.pointLag;
    if (left <= 0.0f) return s.end;
    // The mover's step to the next point: back to the loop's target while loops are left (a
    // prop loops for ever), else on.
    if (p.l >= 0 && (loops.Left(p, i) > 0 || e.enemyData.isProp)) {
      loops.Take(i);
      i = p.l;
    } else {
      ++i;
    }
    if (i < 0 || i >= count) return s.end;
    const EnemyPathPoint& to = path->points[static_cast<size_t>(i)];
    const bool loopsOn = to.l >= 0 && (loops.Left(to, i) > 0 || e.enemyData.isProp);
    int q = loopsOn ? to.l : std::min(i + 1, count - 1);
    if (q < 0 || q >= count) q = i;
    s = Shape(s.end, to.p + offset, path->points[static_cast<size_t>(q)].p + offset, e);
  }
  return s.end;
}

glm::vec2 BotAim::Meet(const MainEnemy& e, glm::vec2 offset, glm::vec2 muzzle, float bulletSpeed,
                       float delay, const Field& field) {
  const glm::vec3 root = e.transform()->position();
  glm::vec2 at = glm::vec2{root.x, root.y} + offset;
  if (bulletSpeed <= 0.0f) return at;
  // The target moves far slower than the shot: each pass brings the flight time closer, and a
  // few passes settle it to well under a frame.
  for (int pass = 0; pass < 3; ++pass) {
    const float flight = std::max(0.0f, at.y - muzzle.y) / bulletSpeed;
    at = Ahead(e, delay + flight, field) + offset;
  }
  return at;
}

}  // namespace game
