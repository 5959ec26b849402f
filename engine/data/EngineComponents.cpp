/*
 * Binds the engine's component types to the names that designer data uses for them. Each entry
 * makes the registry able to build that type by name and to find the name from a component. A type
 * listed here needs a default constructor, since the factory calls new T(), and its name must be
 * unused or registration throws. Changing a string breaks data that still uses the old one.
 */
#include "engine/audio/AudioSource.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/UIComponents.h"

namespace engine {

// Every component type the engine offers to designer data.
void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<BoxCollider2D>("BoxCollider2D");
  registry.Register<CircleCollider2D>("CircleCollider2D");
  registry.Register<Rigidbody2D>("Rigidbody2D");
  registry.Register<Camera>("Camera");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<SpriteMask>("SpriteMask");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<LineRenderer>("LineRenderer");
  registry.Register<TrailRenderer>("TrailRenderer");
  registry.Register<ParticleSystem>("ParticleSystem");
  registry.Register<Animator>("Animator");
  registry.Register<AudioSource>("AudioSource");
  RegisterUIComponents(registry);
}

}  // namespace engine
