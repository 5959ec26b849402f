/*
 * Turns a mask's sprite into one quad for the render list, with its alpha cutoff packed where a
 * tint would otherwise go. SpriteQuad supplies the geometry, so an unflipped sprite without bleed
 * covers the same area as a mask with the same picture and transform.
 */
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
  // White in the low 24 bits, the cutoff in the top byte: the default 0.2 gives 51, so 0x33ffffff.
  uint32_t carrier = 0x00ffffffu | static_cast<uint32_t>(std::lround(cutoff * 255.0f)) << 24;
  RenderVertex corners[4];
  SpriteQuad::Of(*s).Corners(transform()->localToWorldMatrix(), false, false, carrier, corners);
  MaskRange range;
  range.custom = isCustomRangeActive;
  range.backLayer = backSortingLayer;
  range.backOrder = backSortingOrder;
  range.frontLayer = frontSortingLayer;
  range.frontOrder = frontSortingOrder;
  list.AddMaskQuad(WorldSortKey(), s->texture, range, corners);
}

void SpriteMask::Fields(FieldVisitor& v) {
  v("sprite", sprite);
  v("alphaCutoff", alphaCutoff);
  v("isCustomRangeActive", isCustomRangeActive);
  v("frontSortingLayer", frontSortingLayer);
  v("frontSortingOrder", frontSortingOrder);
  v("backSortingLayer", backSortingLayer);
  v("backSortingOrder", backSortingOrder);
}

}  // namespace engine
