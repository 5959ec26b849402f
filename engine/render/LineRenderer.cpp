/*
 * Turns a list of points into a ribbon whose width and colour blend by distance. Collect rebuilds
 * it from positions on each call, in a fixed order: world points, running distances, then strip
 * nodes, reusing the member buffers.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

void LineRenderer::Fields(FieldVisitor& v) {
  Renderable::Fields(v);
  v("positions", positions);
  v("useWorldSpace", useWorldSpace);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  v("startColor", startColor);
  v("endColor", endColor);
  v("loop", loop);
}

void LineRenderer::SetPositionCount(int count) {
  // A negative count becomes 0; growing keeps the existing points and adds zero vectors, shrinking
  // drops the tail.
  positions.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer on '" + name() + "': SetPosition(" + std::to_string(index) +
               ") outside 0.." + std::to_string(positionCount() - 1));
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::Collect(RenderList& list, const RenderContext& /*context*/) {
  const size_t n = positions.size();
  if (n < 2) return;
  world_.clear();
  for (const glm::vec3& p : positions)
    world_.push_back(useWorldSpace ? p : transform()->TransformPoint(p));
  // Closing two points would only retrace their single segment, so a loop needs three.
  const bool closed = loop && n > 2;
  // This copy gets the end width and colour, so the start and end values meet at the seam.
  if (closed) world_.push_back(world_.front());

  // Distance along the line decides how far each point is from start to end.
  along_.assign(world_.size(), 0.0f);
  for (size_t i = 1; i < world_.size(); ++i)
    along_[i] = along_[i - 1] + glm::distance(world_[i - 1], world_[i]);
  const float total = along_.back();
  strip_.Clear();
  for (size_t i = 0; i < world_.size(); ++i) {
    // Distances 0, 1 and 4 give f = 0, 0.25 and 1. If all points coincide the total is 0 and the
    // index spreads them instead: 0, 0.5 and 1 for three.
    float f = total > 0.0f ? along_[i] / total
                           : static_cast<float>(i) / static_cast<float>(world_.size() - 1);
    strip_.Add(world_[i], startWidth + (endWidth - startWidth) * f,
               glm::mix(startColor, endColor, f));
  }
  strip_.Submit(list, WorldSortKey(), closed);
}

}  // namespace engine
