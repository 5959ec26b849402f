/*
 * Supplies the upward field's factor and direction test.
 */
#include "game/enemies/kinds/MainEnemy_FieldUp.h"

#include "game/config/MainParams.h"
#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"

namespace game {

float MainEnemy_FieldUp::Modifier() const { return kinds::Params().enemy_fieldUp_speedModifier; }

// Strictly above zero, so a level bullet gets the inverse factor.
bool MainEnemy_FieldUp::FliesWith(glm::vec2 direction) const { return direction.y > 0.0f; }

ENEMY_KIND_CLASS(MainEnemy_FieldUp)

}  // namespace game
