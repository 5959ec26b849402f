#include "engine/physics/SpatialHash2D.h"

#include <algorithm>

namespace engine {
namespace {

// Keeps cell indices far from overflow even for objects flung to absurd coordinates.
constexpr float kCellLimit = 1 << 28;

int32_t CellOf(float x, float inv) {
  // std::floor is a library call on the baseline x86-64 target; this is the hot loop's floor.
  float f = std::clamp(x * inv, -kCellLimit, kCellLimit);
  auto i = static_cast<int32_t>(f);
  return i - (f < static_cast<float>(i));
}

// Room for n, doubling: assign and resize to a new largest size would otherwise allocate exactly
// that size, and again at the next one, so a crowd that keeps setting new highs allocates often.
template <class T>
void Room(std::vector<T>& v, size_t n) {
  if (v.capacity() < n) v.reserve(std::max(n, 2 * v.capacity()));
}

}  // namespace

uint32_t SpatialHash2D::Bucket(int32_t cx, int32_t cy) const {
  uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cy) * 0x85EBCA77u;
  h ^= h >> 15;
  return h & mask_;
}

void SpatialHash2D::FindPairs(const std::vector<Bounds2D>& boxes, std::vector<Pair>& pairs) {
  const size_t n = boxes.size();
  if (n < 2) return;

  // About twice the typical box: most boxes then touch one to four cells.
  double extent = 0.0;
  for (const Bounds2D& b : boxes) extent += std::max(b.size.x, b.size.y);
  float mean = static_cast<float>(extent / static_cast<double>(n));
  cellSize_ = mean > 1e-6f ? 2.0f * mean : 1.0f;
  const float inv = 1.0f / cellSize_;

  large_.clear();
  Room(isLarge_, n);
  Room(ranges_, n);
  isLarge_.assign(n, 0);
  ranges_.resize(n);
  // Twice as many buckets as entries keeps collisions between distinct cells rare.
  size_t entries = 0;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 lo = boxes[i].min();
    const glm::vec2 hi = boxes[i].max();
    Range& r = ranges_[i];
    r = Range{CellOf(lo.x, inv), CellOf(lo.y, inv), CellOf(hi.x, inv), CellOf(hi.y, inv)};
    const int64_t cells = (int64_t{r.x1} - r.x0 + 1) * (int64_t{r.y1} - r.y0 + 1);
    if (cells > kMaxCellsPerBox) {
      large_.push_back(static_cast<uint32_t>(i));
      isLarge_[i] = 1;
      continue;
    }
    entries += static_cast<size_t>(cells);
  }
  uint32_t buckets = 16;
  while (buckets < 2 * entries) buckets <<= 1;
  mask_ = buckets - 1;

  // Counting sort of the entries into buckets, written straight to their place: a first pass
  // counts, a second fills in box order, so each bucket lists its boxes by index.
  Room(bucketStart_, buckets + 1);
  bucketStart_.assign(buckets + 1, 0);
  // Only buckets holding two entries or more can give pairs; listing them here spares the pair
  // loop a pass over thousands of mostly empty buckets and the branch it mispredicts on each.
  shared_.clear();
  for (size_t i = 0; i < n; ++i) {
    if (isLarge_[i]) continue;
    const Range& r = ranges_[i];
    for (int32_t y = r.y0; y <= r.y1; ++y)
      for (int32_t x = r.x0; x <= r.x1; ++x) {
        const uint32_t bucket = Bucket(x, y);
        if (++bucketStart_[bucket + 1] == 2) shared_.push_back(bucket);
      }
  }
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  Room(sorted_, entries);
  sorted_.resize(entries);
  for (size_t i = 0; i < n; ++i) {
    if (isLarge_[i]) continue;
    const Range& r = ranges_[i];
    const glm::vec2 lo = boxes[i].min();
    const glm::vec2 hi = boxes[i].max();
    for (int32_t y = r.y0; y <= r.y1; ++y)
      for (int32_t x = r.x0; x <= r.x1; ++x) {
        // bucketStart_[b] runs ahead while filling and ends at the start of bucket b + 1.
        Entry& e = sorted_[bucketStart_[Bucket(x, y)]++];
        e.cx = x;
        e.cy = y;
        e.lo = lo;
        e.hi = hi;
        e.index = static_cast<uint32_t>(i);
        e.firstX = x == r.x0;
        e.firstY = y == r.y0;
      }
  }

  // The tests below are combined without branches and every candidate is written, counting
  // only the good ones: which candidates pass is unpredictable, and mispredicted branches cost
  // more than the arithmetic.
  size_t used = 0;
  for (const uint32_t b : shared_) {
    const uint32_t begin = b == 0 ? 0 : bucketStart_[b - 1];
    const uint32_t end = bucketStart_[b];
    const size_t k = end - begin;
    if (found_.size() < used + k * (k - 1) / 2) found_.resize(2 * (used + k * (k - 1) / 2));
    for (uint32_t p = begin; p < end; ++p) {
      const Entry& a = sorted_[p];
      for (uint32_t q = p + 1; q < end; ++q) {
        const Entry& b2 = sorted_[q];
        // Same cell (buckets can mix cells), and that cell is the lowest corner of the overlap
        // of both ranges: a pair sharing several cells is reported from one of them only. Both
        // ranges hold the cell, so it is their shared lowest column when it is the lowest
        // column of either box, and the same for rows.
        bool ok = (a.cx == b2.cx) & (a.cy == b2.cy) & ((a.firstX | b2.firstX) != 0) &
                  ((a.firstY | b2.firstY) != 0) & (a.lo.x <= b2.hi.x) & (b2.lo.x <= a.hi.x) &
                  (a.lo.y <= b2.hi.y) & (b2.lo.y <= a.hi.y);
        // The counting sort keeps entries in box order, so a.index < b2.index.
        found_[used] = Pair(a.index, b2.index);
        used += ok;
      }
    }
  }
  // Inserting into an emptied vector grows it to exactly what is inserted: double instead.
  Room(pairs, pairs.size() + used);
  pairs.insert(pairs.end(), found_.begin(), found_.begin() + static_cast<std::ptrdiff_t>(used));

  for (uint32_t i : large_) {
    for (uint32_t j = 0; j < n; ++j) {
      // Two large boxes meet once, from the lower index.
      if (j == i || (isLarge_[j] && j < i)) continue;
      if (!boxes[i].Intersects(boxes[j])) continue;
      pairs.emplace_back(std::min(i, j), std::max(i, j));
    }
  }
}

}  // namespace engine
