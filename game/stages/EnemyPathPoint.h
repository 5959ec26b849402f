#pragma once

#include <glm/vec2.hpp>

namespace engine {
class FieldVisitor;
}

namespace game {

// One point of a path. x is measured from the playfield's horizontal centre, y from its
// bottom edge, so a path reads the same on any screen width.
class EnemyPathPoint {
 public:
  glm::vec2 p{0.0f, 0.0f};
  float w = 0.0f;  // seconds to wait here, facing the ship
  int l = -1;      // point to jump back to after this one; -1 for none
  int n = 0;       // jumps back left: set on the enemy's own copy, never authored

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
