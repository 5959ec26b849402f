#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldVisitor.h"
#include "engine/render/SpriteQuad.h"

namespace engine {

void SpriteMask::Collect(RenderList& list, const RenderContext& /*context*/) {
  const Sprite* s = sprite.get();
  if (!s) return;
  // The vertex alpha carries the cutoff to the stencil shader.
  float cutoff = std::isnan(alphaCutoff) ? 0.0f : std::clamp(alphaCutoff, 0.0f, 1.0f);
  uint32_t carrier = 0x00ffffffu | static_cast<uint32_t>(std::lround(cutoff * 255.0f)) << 24;
  RenderVertex corners[4];
  SpriteQuad::Of(*s).Corners(transform()->localToWorldMatrix(), false, false, carrier, corners);
  list.AddQuad(WorldSortKey(), s->texture, StencilMode::WriteMask, corners);
}

void SpriteMask::Fields(FieldVisitor& v) {
  v("sprite", sprite);
  v("alphaCutoff", alphaCutoff);
}

}  // namespace engine
