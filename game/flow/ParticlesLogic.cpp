/*
 * Plays one-shot particle effects from per-template stacks of switched-off copies. Init queues the
 * configured templates, and the frame updates fill their stacks a few copies at a time.
 * ShowParticles takes a copy from the stack or clones one, then places, recolours and restarts it;
 * the copy's own Update hands it back through PoolParticles once its particles have died. The
 * template's game object is the pool key throughout, carried by a shown copy as sourceTemplate.
 */
#include "game/flow/ParticlesLogic.h"

#include <algorithm>
#include <vector>

#include "engine/data/FieldVisitor.h"
#include "engine/data/ObjectLoader.h"
#include "engine/render/ParticleSystem.h"
#include "game/config/ConfigParticles.h"
#include "game/flow/LevelHub.h"

namespace game {

void ParticleElement::Fields(engine::FieldVisitor& v) {
  v("ps", ps);
  v("poolSize", poolSize);
  v.Range("poolSize", poolSize, 0, 1000);
}

void ParticleElement::ResetParticles() {
  if (!ps) return;
  ps->Stop(true, true);
  ps->SetTime(0.0f);
  ps->Play(true);
}

void ParticleElement::SetColors(glm::vec4 c1, glm::vec4 c2) {
  if (!ps) return;
  ps->main.startColor.mode = engine::ParticleColorMode::RandomBetweenTwoColors;
  ps->main.startColor.minColor = c1;
  ps->main.startColor.maxColor = c2;
}

void ParticleElement::Update() {
  // An effect without a system never finishes by itself.
  if (!ps || ps->IsAlive(true)) return;
  if (sourceTemplate == nullptr) return;  // a template itself, never shown
  LevelHub::Instance()->particlesLogic->PoolParticles(this);
}

void ParticlesLogic::Init() {
  particles.clear();
  queued_.clear();
  nextTemplate_ = 0;
  madeOfNext_ = 0;
  for (engine::GameObject* t : LevelHub::Instance()->configParticles->Templates()) {
    ParticleElement* element = t ? t->GetComponent<ParticleElement>() : nullptr;
    // A poolSize of zero or less only skips the prefill; ShowParticles still clones such a
    // template on demand.
    if (!element || element->poolSize <= 0) continue;
    // Room for the whole pool now, so filling it later never grows the stack.
    particles[t].reserve(static_cast<size_t>(element->poolSize));
    queued_.push_back(element);
  }
}

void ParticlesLogic::FinishPrefill() {
  while (prefilling()) PrefillSome(1 << 20);
}

void ParticlesLogic::Update() {
  if (prefilling()) PrefillSome(kPrefillPerFrame);
}

void ParticlesLogic::PrefillSome(int budget) {
  while (budget > 0 && prefilling()) {
    ParticleElement* t = queued_[nextTemplate_];
    // With a budget of 4 and pool sizes 6 and 3, the first call makes 4 copies of the first
    // template; the second makes its last 2 and spends the other 2 on the next template.
    const int count = std::min(budget, t->poolSize - madeOfNext_);
    std::vector<ParticleElement*>& stack = particles[t->gameObject()];
    for (int i = 0; i < count; ++i) {
      ParticleElement* p = engine::Instantiate(t, transform());
      p->sourceTemplate = t->gameObject();
      p->gameObject()->SetActive(false);
      stack.push_back(p);
    }
    budget -= count;
    madeOfNext_ += count;
    if (madeOfNext_ >= t->poolSize) {
      ++nextTemplate_;
      madeOfNext_ = 0;
    }
  }
}

ParticleElement* ParticlesLogic::ShowParticles(engine::GameObject* t, glm::vec2 pos, glm::vec4 c1,
                                               glm::vec4 c2) {
  if (!t) return nullptr;
  ParticleElement* element = t->GetComponent<ParticleElement>();
  return element ? ShowParticles(element, pos, c1, c2) : nullptr;
}

ParticleElement* ParticlesLogic::ShowParticles(ParticleElement* t, glm::vec2 pos, glm::vec4 c1,
                                               glm::vec4 c2) {
  if (!t) return nullptr;
  engine::GameObject* key = t->gameObject();
  ParticleElement* p = nullptr;
  if (auto it = particles.find(key); it != particles.end() && !it->second.empty()) {
    p = it->second.back();
    it->second.pop_back();
  } else {
    p = engine::Instantiate(t, transform());
  }
  // Needed for a fresh clone too: without a key, Update would take it for a template and never
  // pool it.
  p->sourceTemplate = key;
  p->transform()->SetParent(transform(), true);
  const glm::vec3 old = p->transform()->position();
  // Only x and y move; the copy keeps the depth it already has.
  p->transform()->SetPosition({pos.x, pos.y, old.z});
  p->SetColors(c1, c2);
  p->ResetParticles();
  p->gameObject()->SetActive(true);
  return p;
}

void ParticlesLogic::PoolParticles(ParticleElement* p) {
  if (!p) return;
  p->gameObject()->SetActive(false);
  // operator[] creates the stack of a template that had none, so copies made on demand are reused
  // as well.
  particles[p->sourceTemplate].push_back(p);
}

}  // namespace game
