#include "engine/render/RenderList.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// Masks go first: they only touch the stencil, so drawing them early changes no pixel, and every
// masked sprite of the pass then sees all of them whatever its own layer.
bool DrawsBefore(const RenderList::Command& a, const RenderList::Command& b) {
  bool aMask = a.stencil == StencilMode::WriteMask;
  bool bMask = b.stencil == StencilMode::WriteMask;
  if (aMask != bMask) return aMask;
  if (a.key.layer != b.key.layer) return a.key.layer < b.key.layer;
  if (a.key.order != b.key.order) return a.key.order < b.key.order;
  if (a.key.depth != b.key.depth) return a.key.depth > b.key.depth;
  return a.sequence < b.sequence;
}

SortKey Sanitised(const SortKey& key) {
  // A NaN depth (a transform scaled to nothing, say) would break the ordering std::sort needs.
  SortKey k = key;
  if (std::isnan(k.depth)) k.depth = 0.0f;
  return k;
}

}  // namespace

void RenderList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  sortedIndices_.clear();
  batches_.clear();
}

void RenderList::AddQuad(const SortKey& key, const Texture* texture, StencilMode stencil,
                         const RenderVertex (&corners)[4]) {
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  uint32_t first = static_cast<uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), corners, corners + 4);
  const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  indices_.insert(indices_.end(), quad, quad + 6);
  commands_.push_back({Sanitised(key), static_cast<uint32_t>(commands_.size()),
                       texture ? texture : WhiteTexture(), stencil, first, 6});
}

void RenderList::AddTriangles(const SortKey& key, const Texture* texture, StencilMode stencil,
                              const RenderVertex* vertices, uint32_t vertexCount,
                              const uint16_t* indices, uint32_t indexCount) {
  if (vertexCount == 0 || indexCount == 0) return;
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  uint32_t first = static_cast<uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (uint32_t i = 0; i < indexCount; ++i) {
    assert(indices[i] < vertexCount && "triangle index past the given vertices");
    indices_.push_back(base + indices[i]);
  }
  commands_.push_back({Sanitised(key), static_cast<uint32_t>(commands_.size()),
                       texture ? texture : WhiteTexture(), stencil, first, indexCount});
}

void RenderList::Finish() {
  // The sequence number makes every key unique, so the plain sort is as stable as stable_sort
  // and, unlike it, never asks for a scratch buffer.
  std::sort(commands_.begin(), commands_.end(), DrawsBefore);

  sortedIndices_.resize(indices_.size());
  batches_.clear();
  uint32_t out = 0;
  for (const Command& c : commands_) {
    std::copy(indices_.begin() + c.firstIndex, indices_.begin() + c.firstIndex + c.indexCount,
              sortedIndices_.begin() + out);
    if (!batches_.empty() && batches_.back().texture == c.texture &&
        batches_.back().stencil == c.stencil)
      batches_.back().indexCount += c.indexCount;
    else
      batches_.push_back({c.texture, c.stencil, out, c.indexCount});
    out += c.indexCount;
  }
}

uint32_t PackPremultiplied(const glm::vec4& straightColour) {
  glm::vec4 c = glm::clamp(straightColour, glm::vec4(0.0f), glm::vec4(1.0f));
  // NaN survives clamp; treat it as nothing rather than as whatever the cast makes of it.
  for (int i = 0; i < 4; ++i)
    if (std::isnan(c[i])) c[i] = 0.0f;
  auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255.0f)); };
  return byte(c.r * c.a) | byte(c.g * c.a) << 8 | byte(c.b * c.a) << 16 | byte(c.a) << 24;
}

}  // namespace engine
