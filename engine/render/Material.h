#pragma once

#include <glm/glm.hpp>

namespace engine {

class FieldVisitor;

// What a mesh is drawn with: only a tint for now, as the game's flat quads need nothing else.
struct Material {
  glm::vec4 color{1.0f};  // straight alpha

  void Fields(FieldVisitor& v);
};

}  // namespace engine
