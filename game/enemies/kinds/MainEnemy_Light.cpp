/*
 * Overrides nothing, so movement, firing and damage are all MainEnemy's own.
 */
#include "game/enemies/kinds/MainEnemy_Light.h"

#include "game/enemies/kinds/KindClass.h"

namespace game {

ENEMY_KIND_CLASS(MainEnemy_Light)

}  // namespace game
