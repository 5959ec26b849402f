#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Every component type of the game that designer data may name.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace game
