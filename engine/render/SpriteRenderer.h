#pragma once

#include <glm/glm.hpp>

#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMaskInteraction.h"

namespace engine {

// Only the simple draw mode exists: the sprite stretched over its own rectangle.
enum class SpriteDrawMode : int { Simple };

// Draws one sprite as one quad: the sprite's world size around its pivot, through the object's
// full world matrix (so a turn about Y narrows it, as a card turning), tinted by color.
// Nothing is drawn without a sprite.
class SpriteRenderer : public Renderable {
 public:
  SpriteRef sprite;
  glm::vec4 color{1.0f};  // straight alpha; premultiplied when drawn
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
  // Local units the quad reaches past each edge of its sprite, the picture stretched to fill
  // it. Tiles laid edge to edge by transforms that move separately drift apart by float
  // rounding; a hair of bleed makes them overlap instead of leaving a row of pixels uncovered.
  float bleed = 0.0f;

  void Collect(RenderList& list, const RenderContext& context) override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
