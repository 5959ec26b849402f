/*
 * Adds no behaviour, leaving movement, firing and damage to MainEnemy.
 */
#include "game/enemies/kinds/MainEnemy_Medium.h"

#include "game/enemies/kinds/KindClass.h"

namespace game {

ENEMY_KIND_CLASS(MainEnemy_Medium)

}  // namespace game
