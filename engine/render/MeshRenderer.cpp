/*
 * Draws one tinted quad by working out its four corners from the object's matrix and adding them
 * to the render list.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/data/FieldVisitor.h"
#include "engine/render/SpriteQuad.h"

namespace engine {

void MeshRenderer::Collect(RenderList& list, const RenderContext& /*context*/) {
  const Sprite* s = sprite.get();
  RenderVertex corners[4];
  SpriteQuad::Centred(size, s).Corners(transform()->localToWorldMatrix(), false, false,
                                       PackPremultiplied(material.color), corners);
  // The corners were built from the sprite, so its own texture has to go with them.
  list.AddQuad(WorldSortKey(), s ? s->texture : texture, StencilMode::None, corners);
}

void MeshRenderer::Fields(FieldVisitor& v) {
  v("material", material);
  v("size", size);
  v("sprite", sprite);
  Renderable::Fields(v);
}

}  // namespace engine
