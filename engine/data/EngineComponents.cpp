#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Every component type the engine offers to designer data.
void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<BoxCollider2D>("BoxCollider2D");
  registry.Register<CircleCollider2D>("CircleCollider2D");
  registry.Register<Rigidbody2D>("Rigidbody2D");
}

}  // namespace engine
