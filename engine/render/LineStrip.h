#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderList.h"

namespace engine {

// Turns a polyline with a width and colour at every point into a flat ribbon in the XY plane,
// the shared geometry of line and trail renderers. Corners are mitred (capped at twice the
// width, so hairpins don't spike) and the ribbon is one triangle list drawn with the white
// texture. Buffers only grow, so a ribbon rebuilt every frame stops allocating once warm.
class LineStrip {
 public:
  // 16-bit indices address 65,536 vertices: two per point.
  static constexpr size_t kMaxPoints = 65536 / 2;

  void Clear() { nodes_.clear(); }
  // Points past kMaxPoints are dropped.
  void Add(const glm::vec3& position, float width, const glm::vec4& color);
  size_t size() const { return nodes_.size(); }

  // Emits the ribbon (nothing for fewer than two points). Closed: the caller has repeated the
  // first point at the end, and the corner there is mitred like any other.
  void Submit(RenderList& list, const SortKey& key, bool closed);

 private:
  struct Node {
    glm::vec3 position;
    float width;
    uint32_t color;
  };
  std::vector<Node> nodes_;
  std::vector<RenderVertex> vertices_;
  std::vector<uint16_t> indices_;
};

}  // namespace engine
