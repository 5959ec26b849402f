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

bool Before(int layerA, int orderA, int layerB, int orderB) {
  return layerA != layerB ? layerA < layerB : orderA < orderB;
}

}  // namespace

bool MaskRange::Contains(const SortKey& key) const {
  if (!custom) return true;
  return !Before(key.layer, key.order, backLayer, backOrder) &&
         !Before(frontLayer, frontOrder, key.layer, key.order);
}

void RenderList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  sortedIndices_.clear();
  batches_.clear();
  maskRanges_.clear();
}

void RenderList::AddQuad(const SortKey& key, const Texture* texture, StencilMode stencil,
                         const RenderVertex (&corners)[4]) {
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  uint32_t first = static_cast<uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), corners, corners + 4);
  const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  indices_.insert(indices_.end(), quad, quad + 6);
  commands_.push_back({Sanitised(key), static_cast<uint32_t>(commands_.size()),
                       texture ? texture : WhiteTexture(), stencil, 0, -1, first, 6});
}

void RenderList::AddMaskQuad(const SortKey& key, const Texture* texture, const MaskRange& range,
                             const RenderVertex (&corners)[4]) {
  AddQuad(key, texture, StencilMode::WriteMask, corners);
  // Past the first few the bits are shared anyway; the cap keeps the index in its field.
  if (!range.custom || maskRanges_.size() >= 0x7fff) return;
  commands_.back().maskRange = static_cast<int16_t>(maskRanges_.size());
  maskRanges_.push_back(range);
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
                       texture ? texture : WhiteTexture(), stencil, 0, -1, first, indexCount});
}

void RenderList::Finish() {
  // The sequence number makes every key unique, so the plain sort is as stable as stable_sort
  // and, unlike it, never asks for a scratch buffer.
  std::sort(commands_.begin(), commands_.end(), DrawsBefore);

  // The masks lead the sorted list. The shared bit serves every mask without a range; each
  // ranged mask takes the next free bit.
  maskBits_.clear();
  uint8_t nextBit = kSharedMaskBit << 1;
  for (Command& c : commands_) {
    if (c.stencil != StencilMode::WriteMask) break;
    c.stencilBits = kSharedMaskBit;
    if (c.maskRange >= 0) {
      c.stencilBits = nextBit;
      if (nextBit != 0x80) nextBit = static_cast<uint8_t>(nextBit << 1);
    }
    maskBits_.push_back({c.maskRange, c.stencilBits});
  }
  for (Command& c : commands_) {
    if (maskBits_.empty()) break;  // no mask this frame: every masked draw tests no bit
    if (c.stencil != StencilMode::InsideMask && c.stencil != StencilMode::OutsideMask) continue;
    uint8_t bits = 0;
    for (const auto& [range, bit] : maskBits_)
      if (range < 0 || maskRanges_[static_cast<size_t>(range)].Contains(c.key)) bits |= bit;
    c.stencilBits = bits;
  }

  sortedIndices_.resize(indices_.size());
  batches_.clear();
  uint32_t out = 0;
  for (const Command& c : commands_) {
    std::copy(indices_.begin() + c.firstIndex, indices_.begin() + c.firstIndex + c.indexCount,
              sortedIndices_.begin() + out);
    if (!batches_.empty() && batches_.back().texture == c.texture &&
        batches_.back().stencil == c.stencil && batches_.back().stencilBits == c.stencilBits)
      batches_.back().indexCount += c.indexCount;
    else
      batches_.push_back({c.texture, c.stencil, c.stencilBits, out, c.indexCount});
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
