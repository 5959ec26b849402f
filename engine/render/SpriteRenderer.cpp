/*
 * Turns a sprite into one tinted quad, handing its mask mode and opaque flag to the render list
 * with it.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/data/FieldVisitor.h"
#include "engine/render/SpriteQuad.h"

namespace engine {

void SpriteRenderer::Collect(RenderList& list, const RenderContext& /*context*/) {
  const Sprite* s = sprite.get();
  if (!s) return;
  RenderVertex corners[4];
  SpriteQuad quad = SpriteQuad::Of(*s);
  // Widened before the transform, so bleed scales with the object: 0.01 makes a 1-unit side 1.02
  // units long locally.
  quad.min -= glm::vec2(bleed);
  quad.max += glm::vec2(bleed);
  quad.Corners(transform()->localToWorldMatrix(), flipX, flipY, PackPremultiplied(color), corners);
  list.AddQuad(WorldSortKey(), s->texture, StencilFor(maskInteraction), corners, s->opaque);
}

void SpriteRenderer::Fields(FieldVisitor& v) {
  v("sprite", sprite);
  v("color", color);
  v("flipX", flipX);
  v("flipY", flipY);
  v("drawMode", drawMode);
  v("maskInteraction", maskInteraction);
  v("bleed", bleed);
  Renderable::Fields(v);
}

}  // namespace engine
