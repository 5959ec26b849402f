#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"

namespace game {

void RegisterCombatComponents(engine::ComponentRegistry& registry) { (void)registry; }

}  // namespace game
