/*
 * Registers the damage overlay and the health bar's separators by name, so the component registry
 * can look them up.
 */
#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ui/DamageAlert.h"
#include "game/ui/ShipHealthSeparators.h"

namespace game {

void RegisterHudComponents(engine::ComponentRegistry& registry) {
  registry.Register<DamageAlert>("DamageAlert");
  registry.Register<ShipHealthSeparators>("ShipHealthSeparators");
}

}  // namespace game
