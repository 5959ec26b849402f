/*
 * Works out a sprite's local rectangle and carries its four corners, with matching texture
 * coordinates, into world space.
 */
#include "engine/render/SpriteQuad.h"

#include "engine/render/Sprite.h"

namespace engine {

SpriteQuad SpriteQuad::Of(const Sprite& sprite) {
  glm::vec2 size = sprite.worldSize();
  return {-sprite.pivot * size, (glm::vec2(1.0f) - sprite.pivot) * size, sprite.uv};
}

SpriteQuad SpriteQuad::Centred(glm::vec2 size, const Sprite* sprite) {
  return {-0.5f * size, 0.5f * size, sprite ? sprite->uv : glm::vec4(0, 0, 1, 1)};
}

void SpriteQuad::Corners(const glm::mat4& m, bool flipX, bool flipY, uint32_t colour,
                         RenderVertex (&out)[4]) const {
  glm::vec2 lo = min, hi = max;
  // Mirroring about the origin negates and swaps the ends, so lo stays the smaller: width 4 with
  // pivot 0.25 spans -1 to 3, flipped -3 to 1.
  if (flipX) {
    lo.x = -max.x;
    hi.x = -min.x;
  }
  if (flipY) {
    lo.y = -max.y;
    hi.y = -min.y;
  }
  // Flipped, the texture turns with the geometry: the left texel column ends up on the right.
  float uLeft = flipX ? uv.z : uv.x, uRight = flipX ? uv.x : uv.z;
  // v0 is the top row, so an unflipped bottom edge takes uv.w.
  float vBottom = flipY ? uv.y : uv.w, vTop = flipY ? uv.w : uv.y;
  const glm::vec2 corner[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const glm::vec2 texel[4] = {{uLeft, vBottom}, {uRight, vBottom}, {uRight, vTop}, {uLeft, vTop}};
  for (int i = 0; i < 4; ++i)
    out[i] = {glm::vec3(m * glm::vec4(corner[i], 0.0f, 1.0f)), texel[i], colour};
}

}  // namespace engine
