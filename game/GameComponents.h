#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Every component type of the game that designer data may name.
void RegisterComponents(engine::ComponentRegistry& registry);

// Each area of the game registers its own types; RegisterComponents calls them all.
void RegisterMainComponents(engine::ComponentRegistry& registry);
void RegisterCombatComponents(engine::ComponentRegistry& registry);
void RegisterHudComponents(engine::ComponentRegistry& registry);
void RegisterEnemyComponents(engine::ComponentRegistry& registry);
void RegisterEnemyKindComponents(engine::ComponentRegistry& registry);
void RegisterBackgroundComponents(engine::ComponentRegistry& registry);
void RegisterDodgeComponents(engine::ComponentRegistry& registry);
void RegisterCircleComponents(engine::ComponentRegistry& registry);

}  // namespace game
