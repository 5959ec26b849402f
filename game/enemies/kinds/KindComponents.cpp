#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"

namespace game {

// Each kind's class registers itself (ENEMY_KIND_CLASS in its .cpp); the list says which.
#define MAIN_KIND(type, number, Class, record, prop, persistent, bullet, alwaysWhole, aims) \
  void Register##Class(engine::ComponentRegistry& registry);
#include "game/config/EnemyKindList.h"

void RegisterEnemyKindComponents(engine::ComponentRegistry& registry) {
#define MAIN_KIND(type, number, Class, record, prop, persistent, bullet, alwaysWhole, aims) \
  Register##Class(registry);
#include "game/config/EnemyKindList.h"
}

}  // namespace game
