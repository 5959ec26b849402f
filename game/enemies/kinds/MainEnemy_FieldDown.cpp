/*
 * Supplies the downward field's factor and direction test.
 */
#include "game/enemies/kinds/MainEnemy_FieldDown.h"

#include "game/config/MainParams.h"
#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"

namespace game {

float MainEnemy_FieldDown::Modifier() const {
  return kinds::Params().enemy_fieldDown_speedModifier;
}

// Strictly below zero, so a level bullet gets the inverse factor.
bool MainEnemy_FieldDown::FliesWith(glm::vec2 direction) const { return direction.y < 0.0f; }

ENEMY_KIND_CLASS(MainEnemy_FieldDown)

}  // namespace game
