#pragma once

#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// One one-shot effect; on the templates and on every copy.
class ParticleElement : public engine::Component {
 public:
  engine::ParticleSystem* ps = nullptr;
  engine::GameObject* sourceTemplate = nullptr;  // the pool key
  // On a template: how many copies wait in its pool from the scene's start, so play creates
  // none until more than that are shown at once.
  int poolSize = 0;

  void Fields(engine::FieldVisitor& v) override;

  // Restarts the system and its child systems from time 0.
  void ResetParticles();
  // Each particle starts with a random blend of the two colours.
  void SetColors(glm::vec4 c1, glm::vec4 c2);
  // Returns itself to the pool once its particles have died out.
  void Update() override;
};

// Every one-shot particle effect, pooled per template and recoloured for its caller.
class ParticlesLogic : public engine::Component {
 public:
  std::unordered_map<const engine::GameObject*, std::vector<ParticleElement*>> particles;

  // Once at start-up, before the enemy and bullet pools: fills each template's pool of the
  // particle configuration with its poolSize copies.
  void Init();
  // Makes a template's poolSize copies (and room for them on its stack) now.
  void Prefill(ParticleElement* t);
  // Plays one effect of the template t at pos; t may be a template object's element.
  ParticleElement* ShowParticles(ParticleElement* t, glm::vec2 pos, glm::vec4 c1, glm::vec4 c2);
  // The same, from a template object of the particle configuration (none shows nothing).
  ParticleElement* ShowParticles(engine::GameObject* t, glm::vec2 pos, glm::vec4 c1, glm::vec4 c2);
  void PoolParticles(ParticleElement* p);
};

}  // namespace game
