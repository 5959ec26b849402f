#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/data/AssetRef.h"

namespace engine {

struct Texture;

// A named rectangle of an atlas texture.
struct Sprite {
  std::string name;
  const Texture* texture = nullptr;
  glm::vec4 uv{0, 0, 1, 1};      // u0, v0, u1, v1; v0 is the top row
  glm::vec2 pixelSize{0.0f};     // size of the source image in pixels
  float pixelsPerUnit = 100.0f;  // world units: pixelSize / pixelsPerUnit
  glm::vec2 pivot{0.5f, 0.5f};   // 0..1 from the bottom left
  // Every texel fully opaque: drawn untinted it hides what lies behind it.
  bool opaque = false;

  glm::vec2 worldSize() const { return pixelSize / pixelsPerUnit; }
};

// Sprites resolve through the current asset set's atlas (see engine/assets/Assets.h).
template <>
struct AssetLookup<Sprite> {
  static constexpr const char* kKind = "sprite";
  static const Sprite* Find(const std::string& name);
};

using SpriteRef = AssetRef<Sprite>;

}  // namespace engine
