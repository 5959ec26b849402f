/*
 * Ties the name "MainShip" to its component type in the given registry.
 */
#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/main/MainShip.h"

namespace game {

void RegisterMainComponents(engine::ComponentRegistry& registry) {
  registry.Register<MainShip>("MainShip");
}

}  // namespace game
