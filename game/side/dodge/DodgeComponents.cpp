/*
 * Makes DodgeShip known to the component registry under that name.
 */
#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/side/dodge/DodgeShip.h"

namespace game {

void RegisterDodgeComponents(engine::ComponentRegistry& registry) {
  registry.Register<DodgeShip>("DodgeShip");
}

}  // namespace game
