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

// Premultiplied, a vertex colour of zero adds nothing to any pixel.
bool AllClear(const RenderVertex* vertices, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i)
    if (vertices[i].color != 0) return false;
  return true;
}

bool AllOpaque(const RenderVertex (&corners)[4]) {
  for (const RenderVertex& v : corners)
    if ((v.color >> 24) != 0xff) return false;
  return true;
}

// A screen rectangle in normalised device coordinates.
struct NdcRect {
  glm::vec2 lo, hi;
};

// Whether the rectangles together cover the whole viewport, [-1, 1] on both axes. The edges cut
// the viewport into cells; each cell must lie inside one of them. Neighbouring quads whose
// shared edge the matrices moved by a rounding error still count as touching.
bool CoverViewport(const NdcRect* rects, size_t count) {
  constexpr float kSlack = 1e-4f;
  float xs[2 + 2 * 8], ys[2 + 2 * 8];
  size_t nx = 0, ny = 0;
  xs[nx++] = -1.0f;
  xs[nx++] = 1.0f;
  ys[ny++] = -1.0f;
  ys[ny++] = 1.0f;
  for (size_t i = 0; i < count; ++i) {
    xs[nx++] = std::clamp(rects[i].lo.x, -1.0f, 1.0f);
    xs[nx++] = std::clamp(rects[i].hi.x, -1.0f, 1.0f);
    ys[ny++] = std::clamp(rects[i].lo.y, -1.0f, 1.0f);
    ys[ny++] = std::clamp(rects[i].hi.y, -1.0f, 1.0f);
  }
  std::sort(xs, xs + nx);
  std::sort(ys, ys + ny);
  for (size_t a = 0; a + 1 < nx; ++a) {
    if (xs[a + 1] - xs[a] <= kSlack) continue;
    float cx = 0.5f * (xs[a] + xs[a + 1]);
    for (size_t b = 0; b + 1 < ny; ++b) {
      if (ys[b + 1] - ys[b] <= kSlack) continue;
      float cy = 0.5f * (ys[b] + ys[b + 1]);
      bool inside = false;
      for (size_t i = 0; i < count && !inside; ++i)
        inside = cx >= rects[i].lo.x - kSlack && cx <= rects[i].hi.x + kSlack &&
                 cy >= rects[i].lo.y - kSlack && cy <= rects[i].hi.y + kSlack;
      if (!inside) return false;
    }
  }
  return true;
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
  culled_ = 0;
  coversViewport_ = false;
}

void RenderList::AddQuad(const SortKey& key, const Texture* texture, StencilMode stencil,
                         const RenderVertex (&corners)[4], bool opaqueTexels) {
  // A mask's colour is its cutoff, not a colour: masks always draw.
  if (stencil != StencilMode::WriteMask && AllClear(corners, 4)) return;
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  uint32_t first = static_cast<uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), corners, corners + 4);
  const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
  indices_.insert(indices_.end(), quad, quad + 6);
  bool opaque = opaqueTexels && stencil == StencilMode::None && AllOpaque(corners);
  commands_.push_back({Sanitised(key), static_cast<uint32_t>(commands_.size()),
                       texture ? texture : WhiteTexture(), stencil, 0, -1, first, 6, opaque,
                       false});
}

void RenderList::AddMaskQuad(const SortKey& key, const Texture* texture, const MaskRange& range,
                             const RenderVertex (&corners)[4]) {
  AddQuad(key, texture, StencilMode::WriteMask, corners, false);
  // Past the first few the bits are shared anyway; the cap keeps the index in its field.
  if (!range.custom || maskRanges_.size() >= 0x7fff) return;
  commands_.back().maskRange = static_cast<int16_t>(maskRanges_.size());
  maskRanges_.push_back(range);
}

void RenderList::AddTriangles(const SortKey& key, const Texture* texture, StencilMode stencil,
                              const RenderVertex* vertices, uint32_t vertexCount,
                              const uint16_t* indices, uint32_t indexCount) {
  if (vertexCount == 0 || indexCount == 0) return;
  if (stencil != StencilMode::WriteMask && AllClear(vertices, vertexCount)) return;
  uint32_t base = static_cast<uint32_t>(vertices_.size());
  uint32_t first = static_cast<uint32_t>(indices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (uint32_t i = 0; i < indexCount; ++i) {
    assert(indices[i] < vertexCount && "triangle index past the given vertices");
    indices_.push_back(base + indices[i]);
  }
  commands_.push_back({Sanitised(key), static_cast<uint32_t>(commands_.size()),
                       texture ? texture : WhiteTexture(), stencil, 0, -1, first, indexCount, false,
                       false});
}

void RenderList::Finish() {
  Sort();
  Build();
}

void RenderList::Finish(const glm::mat4& viewProjection) {
  Sort();
  Cull(viewProjection);
  Build();
}

void RenderList::Sort() {
  // The sequence number makes every key unique, so the plain sort is as stable as stable_sort
  // and, unlike it, never asks for a scratch buffer.
  std::sort(commands_.begin(), commands_.end(), DrawsBefore);
}

void RenderList::Cull(const glm::mat4& viewProjection) {
  // From the front back: once opaque quads cover the viewport, everything behind them is hidden.
  // A few big quads are enough to find the backdrops; small opaque bits never complete a cover.
  constexpr size_t kMaxCovers = 8;
  constexpr float kMinCoverArea = 0.25f;  // of the viewport's 4 square units: a sixteenth
  NdcRect covers[kMaxCovers];
  size_t coverCount = 0;
  for (size_t i = commands_.size(); i-- > 0;) {
    Command& c = commands_[i];
    if (c.stencil == StencilMode::WriteMask) continue;
    if (coversViewport_) {
      c.hidden = true;
      continue;
    }
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    bool behind = false;
    for (uint32_t k = 0; k < c.indexCount; ++k) {
      glm::vec4 p =
          viewProjection * glm::vec4(vertices_[indices_[c.firstIndex + k]].position, 1.0f);
      if (!(p.w > 0.0f)) {
        behind = true;
        break;
      }
      glm::vec2 ndc = glm::vec2(p) / p.w;
      lo = glm::min(lo, ndc);
      hi = glm::max(hi, ndc);
    }
    if (behind) continue;  // not a plain orthographic picture: never guess
    if (hi.x < -1.0f || lo.x > 1.0f || hi.y < -1.0f || lo.y > 1.0f) {
      c.hidden = true;
      continue;
    }
    if (!c.opaque || c.indexCount != 6 || coverCount == kMaxCovers) continue;
    glm::vec2 clippedLo = glm::max(lo, glm::vec2(-1.0f)), clippedHi = glm::min(hi, glm::vec2(1.0f));
    glm::vec2 extent = clippedHi - clippedLo;
    if (extent.x * extent.y < kMinCoverArea) continue;
    // Axis-aligned on screen: every corner sits on the box's edges.
    bool aligned = true;
    for (uint32_t k = 0; k < 6 && aligned; ++k) {
      glm::vec4 p =
          viewProjection * glm::vec4(vertices_[indices_[c.firstIndex + k]].position, 1.0f);
      glm::vec2 ndc = glm::vec2(p) / p.w;
      constexpr float kEdge = 1e-5f;
      aligned = (std::abs(ndc.x - lo.x) <= kEdge || std::abs(ndc.x - hi.x) <= kEdge) &&
                (std::abs(ndc.y - lo.y) <= kEdge || std::abs(ndc.y - hi.y) <= kEdge);
    }
    if (!aligned) continue;
    covers[coverCount++] = {lo, hi};
    coversViewport_ = CoverViewport(covers, coverCount);
  }
  size_t before = commands_.size();
  commands_.erase(
      std::remove_if(commands_.begin(), commands_.end(), [](const Command& c) { return c.hidden; }),
      commands_.end());
  culled_ = static_cast<uint32_t>(before - commands_.size());
}

void RenderList::Build() {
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

double CoveredPixels(const RenderList& list, const glm::mat4& viewProjection,
                     glm::ivec2 viewportSize) {
  const std::vector<uint32_t>& idx = list.sortedIndices();
  const std::vector<RenderVertex>& vertices = list.vertices();
  double total = 0.0;
  // A triangle clipped by the four edges of [-1, 1]^2 has at most seven corners.
  glm::vec2 polygon[16], next[16];
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    size_t n = 0;
    bool behind = false;
    for (size_t k = 0; k < 3; ++k) {
      glm::vec4 p = viewProjection * glm::vec4(vertices[idx[t + k]].position, 1.0f);
      if (!(p.w > 0.0f)) behind = true;
      polygon[n++] = glm::vec2(p) / p.w;
    }
    if (behind) continue;
    for (int edge = 0; edge < 4 && n > 0; ++edge) {
      const int axis = edge / 2;
      const float sign = edge % 2 == 0 ? 1.0f : -1.0f;  // keep x >= -1, x <= 1, y >= -1, y <= 1
      auto inside = [&](const glm::vec2& q) { return sign * q[axis] >= -1.0f; };
      size_t m = 0;
      for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % n];
        if (inside(a)) next[m++] = a;
        if (inside(a) != inside(b)) {
          float s = (-1.0f - sign * a[axis]) / (sign * (b[axis] - a[axis]));
          next[m++] = a + (b - a) * s;
        }
      }
      std::copy(next, next + m, polygon);
      n = m;
    }
    double area = 0.0;
    for (size_t i = 0; i < n; ++i) {
      const glm::vec2 a = polygon[i], b = polygon[(i + 1) % n];
      area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    total += std::abs(area) * 0.5;
  }
  // Normalised device units are 2 wide and 2 high.
  return total * 0.25 * viewportSize.x * viewportSize.y;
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
