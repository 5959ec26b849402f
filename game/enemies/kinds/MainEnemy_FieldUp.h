#pragma once

#include "game/enemies/kinds/MainEnemy_Field.h"

namespace game {

// Bullets climbing through it fly at its factor, falling ones at the inverse; enemies inside
// move at its factor.
class MainEnemy_FieldUp : public MainEnemy_Field {
 public:
  float Modifier() const override;
  bool FliesWith(glm::vec2 direction) const override;
};

}  // namespace game
