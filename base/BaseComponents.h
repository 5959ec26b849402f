#pragma once

namespace engine {
class ComponentRegistry;
}

namespace base {

// Every component type of the framework that designer data may name.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace base
