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

  // Copies made per frame while the pools fill: one copy costs about a tenth of a millisecond,
  // and the scene's start must not become one long frame.
  static constexpr int kPrefillPerFrame = 4;

  // Once at start-up, before the enemy and bullet pools: queues each template's pool of the
  // particle configuration for its poolSize copies, made kPrefillPerFrame a frame from the next
  // Update (an effect shown before its pool is full is copied then, as when a pool runs dry).
  void Init();
  // Makes every copy still queued now.
  void FinishPrefill();
  // Whether copies are still queued.
  bool prefilling() const { return nextTemplate_ < queued_.size(); }
  void Update() override;
  // Plays one effect of the template t at pos; t may be a template object's element.
  ParticleElement* ShowParticles(ParticleElement* t, glm::vec2 pos, glm::vec4 c1, glm::vec4 c2);
  // The same, from a template object of the particle configuration (none shows nothing).
  ParticleElement* ShowParticles(engine::GameObject* t, glm::vec2 pos, glm::vec4 c1, glm::vec4 c2);
  void PoolParticles(ParticleElement* p);

 private:
  // Makes up to `budget` queued copies.
  void PrefillSome(int budget);

  std::vector<ParticleElement*> queued_;  // templates whose pools are still filling
  size_t nextTemplate_ = 0;
  int madeOfNext_ = 0;  // copies of queued_[nextTemplate_] made so far
};

}  // namespace game
