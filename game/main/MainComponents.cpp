#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"

namespace game {

void RegisterMainComponents(engine::ComponentRegistry& registry) { (void)registry; }

}  // namespace game
