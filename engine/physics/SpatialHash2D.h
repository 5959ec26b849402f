#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Bounds2D.h"

namespace engine {

// Broad phase: a uniform grid stored as a hash of cells, rebuilt from scratch every step. The
// cell size follows the mean size of the boxes, so the work stays linear in their number as
// long as they are not all piled into one spot. Boxes spanning too many cells are kept aside
// and tested against everything instead (a screen-wide zone must not fill thousands of cells).
// All buffers are kept between calls: a steady scene allocates nothing.
class SpatialHash2D {
 public:
  using Pair = std::pair<uint32_t, uint32_t>;

  // Appends every pair (i, j), i < j, of boxes whose bounds intersect, each pair once and in
  // no particular order. The boxes must be finite.
  void FindPairs(const std::vector<Bounds2D>& boxes, std::vector<Pair>& pairs);

  float cellSize() const { return cellSize_; }

 private:
  // One box in one cell, carrying all the pair test needs so the inner loop reads memory in
  // order instead of chasing indices.
  struct Entry {
    int32_t cx, cy;  // the cell
    glm::vec2 lo, hi;
    uint32_t index : 30;
    // The cell is the box's lowest in x / in y.
    uint32_t firstX : 1;
    uint32_t firstY : 1;
  };
  // The cells a box covers.
  struct Range {
    int32_t x0, y0, x1, y1;
  };

  static constexpr int64_t kMaxCellsPerBox = 16;

  uint32_t Bucket(int32_t cx, int32_t cy) const;

  float cellSize_ = 1.0f;
  uint32_t mask_ = 0;
  std::vector<uint32_t> large_;
  std::vector<uint8_t> isLarge_;
  std::vector<Range> ranges_;
  std::vector<Entry> sorted_;
  std::vector<uint32_t> bucketStart_;
  std::vector<uint32_t> shared_;  // buckets with two entries or more
  std::vector<Pair> found_;
};

}  // namespace engine
