#pragma once

#include "game/enemies/kinds/MainEnemy_Field.h"

namespace game {

// Bullets falling through it fly at its factor, climbing ones at the inverse; enemies inside
// move at its factor.
class MainEnemy_FieldDown : public MainEnemy_Field {
 public:
  float Modifier() const override;
  bool FliesWith(glm::vec2 direction) const override;
};

}  // namespace game
