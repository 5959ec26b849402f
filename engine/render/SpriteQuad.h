#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/RenderList.h"

namespace engine {

struct Sprite;

// The rectangle a sprite-like renderable draws, in its object's local space before flipping.
struct SpriteQuad {
  glm::vec2 min{-0.5f};
  glm::vec2 max{0.5f};
  glm::vec4 uv{0, 0, 1, 1};  // u0, v0 (top), u1, v1 (bottom)

  // The sprite's own rectangle: its world size around its pivot.
  static SpriteQuad Of(const Sprite& sprite);
  // A rectangle of the given size centred on the object, showing the sprite's part of its
  // texture (or the whole texture without a sprite).
  static SpriteQuad Centred(glm::vec2 size, const Sprite* sprite);

  // The four corners (bottom-left, bottom-right, top-right, top-left) through the full world
  // matrix, so turning the object about X or Y foreshortens it. Flipping mirrors the geometry
  // about the object's origin, as a negative scale would.
  void Corners(const glm::mat4& localToWorld, bool flipX, bool flipY, uint32_t colour,
               RenderVertex (&out)[4]) const;
};

}  // namespace engine
