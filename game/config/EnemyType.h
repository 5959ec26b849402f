#pragma once

namespace game {

// Every kind of enemy and prop on every stage, from the one list of kinds. The value picks the
// kind's row in EnemyKinds and is what templates and saves store, so the numbers are fixed.
enum class EnemyType : int {
#define SIDE_KIND(type, number, speed) type = number,
#define MAIN_KIND(type, number, Class, record, prop, persistent, bullet, alwaysWhole, aims) \
  type = number,
#include "game/config/EnemyKindList.h"
};

// One past the last kind.
inline constexpr int kEnemyTypeCount = 0
#define SIDE_KIND(type, number, speed) +1
#define MAIN_KIND(type, number, Class, record, prop, persistent, bullet, alwaysWhole, aims) +1
#include "game/config/EnemyKindList.h"
    ;

}  // namespace game
