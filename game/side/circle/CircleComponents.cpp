/*
 * Ties the circle stage's ship and expanding ring to the names by which the component registry
 * knows them.
 */
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/side/circle/CircleExpand.h"
#include "game/side/circle/CircleShip.h"

namespace game {

void RegisterCircleComponents(engine::ComponentRegistry& registry) {
  registry.Register<CircleShip>("CircleShip");
  registry.Register<CircleExpand>("CircleExpand");
}

}  // namespace game
