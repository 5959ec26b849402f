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
  isLarge_.assign(n, 0);
  entries_.clear();
  for (size_t i = 0; i < n; ++i) {
    glm::vec2 lo = boxes[i].min();
    glm::vec2 hi = boxes[i].max();
    int32_t x0 = CellOf(lo.x, inv), y0 = CellOf(lo.y, inv);
    int32_t x1 = CellOf(hi.x, inv), y1 = CellOf(hi.y, inv);
    int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1);
    if (cells > kMaxCellsPerBox) {
      large_.push_back(static_cast<uint32_t>(i));
      isLarge_[i] = 1;
      continue;
    }
    for (int32_t y = y0; y <= y1; ++y)
      for (int32_t x = x0; x <= x1; ++x)
        entries_.push_back(Entry{x, y, x0, y0, lo, hi, static_cast<uint32_t>(i), 0});
  }

  // Counting sort of the entries into buckets; twice as many buckets as entries keeps
  // collisions between distinct cells rare.
  uint32_t buckets = 16;
  while (buckets < 2 * entries_.size()) buckets <<= 1;
  mask_ = buckets - 1;
  bucketStart_.assign(buckets + 1, 0);
  // Only buckets holding two entries or more can give pairs; listing them here spares the pair
  // loop a pass over thousands of mostly empty buckets and the branch it mispredicts on each.
  shared_.clear();
  for (Entry& e : entries_) {
    e.bucket = Bucket(e.cx, e.cy);
    if (++bucketStart_[e.bucket + 1] == 2) shared_.push_back(e.bucket);
  }
  for (uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  sorted_.resize(entries_.size());
  for (const Entry& e : entries_) {
    // bucketStart_[b] runs ahead while filling and ends at the start of bucket b + 1.
    sorted_[bucketStart_[e.bucket]++] = e;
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
        // of both ranges: a pair sharing several cells is reported from one of them only.
        bool ok = (a.cx == b2.cx) & (a.cy == b2.cy) & (a.cx == std::max(a.x0, b2.x0)) &
                  (a.cy == std::max(a.y0, b2.y0)) & (a.lo.x <= b2.hi.x) & (b2.lo.x <= a.hi.x) &
                  (a.lo.y <= b2.hi.y) & (b2.lo.y <= a.hi.y);
        // The counting sort keeps entries in box order, so a.index < b2.index.
        found_[used] = Pair(a.index, b2.index);
        used += ok;
      }
    }
  }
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
