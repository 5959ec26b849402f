#include "engine/data/ComponentRegistry.h"

namespace engine {

// Every component type the engine offers to designer data.
void RegisterEngineComponents(ComponentRegistry& /*registry*/) {}

}  // namespace engine
