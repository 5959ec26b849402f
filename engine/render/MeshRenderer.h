#pragma once

#include <glm/glm.hpp>

#include "engine/render/Material.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace engine {

struct Texture;

// A flat quad mesh: `size` world units (before the object's scale) centred on the object, tinted
// by the material's colour. It shows the sprite's part of its texture when a sprite is set, else
// the whole of `texture` when code sets one, else plain colour.
class MeshRenderer : public Renderable {
 public:
  Material material;
  glm::vec2 size{1.0f};
  SpriteRef sprite;
  const Texture* texture = nullptr;  // code only; the sprite wins when both are set

  void Collect(RenderList& list, const RenderContext& context) override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
