/*
 * Simulates sprite particles on the CPU and turns the live ones into textured quads for a render
 * list. Update scales the frame time and hands it to Advance, which moves the existing particles
 * and then lets RunCycle cut the step into pieces of the emission cycle. EmitWindow works out
 * which particles are due in each piece, and EmitParticle fills a slot for each. Live particles
 * are the first count_ slots of particles_, which the simulation and Collect share. EnsureCapacity
 * has to size the storage before anything is emitted, so both PlaySelf and Emit begin with it.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr float kGravity = 9.81f;
// A cycle shorter than this would spin the emission loop for nothing.
constexpr float kMinDuration = 0.01f;
// Data may give an interval of 0. With cycles 0 the burst loop in EmitWindow ends only when a
// repeat falls past the window, so repeats have to move forward in time.
constexpr float kMinBurstInterval = 0.001f;
// Simulate() steps at the game's frame rate so fast-forwarded effects look like played ones.
constexpr float kSimulateStep = 1.0f / 30.0f;
// 16-bit indices address 65,536 vertices: four per particle.
constexpr int kQuadsPerDraw = 65536 / 4;

// The default particle look: a round dot with a soft rim, made once in code so effects look
// like effects before (and without) any sprite art.
const Texture* SoftDot() {
  // Built on the first call and kept until the program ends, so the pointer can be handed to
  // render lists without anyone owning it.
  static const Texture dot = [] {
    Texture t;
    t.width = t.height = 32;
    t.pixels.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        // Samples pixel centres, from -0.96875 at x = 0 to 0.96875 at x = 31, which keeps the dot
        // symmetrical.
        float dx = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f;
        float dy = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
        float r = std::sqrt(dx * dx + dy * dy);
        float a = std::clamp((1.0f - r) / 0.5f, 0.0f, 1.0f);
        // Solid out to half the radius, then eased to nothing at the rim: at r = 0.75 the ramp
        // gives 0.5, the easing keeps it at 0.5, and the byte is 128.
        a = a * a * (3.0f - 2.0f * a);
        auto byte = static_cast<uint8_t>(std::lround(a * 255.0f));
        uint8_t* p = &t.pixels[static_cast<size_t>((y * 32 + x) * 4)];
        p[0] = p[1] = p[2] = p[3] = byte;  // premultiplied white
      }
    }
    return t;
  }();
  return &dot;
}

// Visits this system, then (withChildren) every system on the objects below it.
template <class System, class F>
void VisitBelow(const GameObject* g, bool includeInactive, F& f) {
  // Starts at the children, so g's own components are not visited and callers handle their own
  // system first. Skipping an inactive child skips its whole subtree.
  for (const Transform* child : g->transform().children()) {
    const GameObject* c = child->gameObject();
    if (!includeInactive && !c->activeInHierarchy()) continue;
    for (const auto& component : c->components())
      if (auto* ps = dynamic_cast<System*>(component.get())) f(*ps);
    VisitBelow<System>(c, includeInactive, f);
  }
}

float Draw(RandomStream& r, const ParticleRange& range) { return r.Range(range.min, range.max); }

}  // namespace

void ParticleSystem::Fields(FieldVisitor& v) {
  Renderable::Fields(v);
  v("main", main);
  v("emission", emission);
  v("shape", shape);
  v("colorOverLifetime", colorOverLifetime);
  v("sizeOverLifetime", sizeOverLifetime);
  v("rotationOverLifetime", rotationOverLifetime);
  v("sprite", sprite);
}

void ParticleSystem::OnEnable() {
  Renderable::OnEnable();
  // Pooled effects come back by being switched on: start them over, as fresh ones would.
  if (main.playOnAwake) {
    // Stopping comes first because PlaySelf returns early on a system still marked as playing,
    // which would carry on in the middle of its old cycle.
    StopSelf(true);
    PlaySelf();
  }
}

void ParticleSystem::Play(bool withChildren) {
  PlaySelf();
  if (!withChildren) return;
  auto f = [](ParticleSystem& ps) { ps.PlaySelf(); };
  VisitBelow<ParticleSystem>(gameObject(), true, f);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  StopSelf(clear);
  if (!withChildren) return;
  auto f = [clear](ParticleSystem& ps) { ps.StopSelf(clear); };
  VisitBelow<ParticleSystem>(gameObject(), true, f);
}

void ParticleSystem::Clear(bool withChildren) {
  // Dropping the count is enough, as slots past it are not read. Emission goes on if the system is
  // playing.
  count_ = 0;
  if (!withChildren) return;
  auto f = [](ParticleSystem& ps) { ps.count_ = 0; };
  VisitBelow<ParticleSystem>(gameObject(), true, f);
}

void ParticleSystem::Pause(bool withChildren) {
  // Only the flag changes: playing_, time_ and the particles keep their values, so a later
  // PlaySelf resumes at the same point of the cycle.
  paused_ = true;
  if (!withChildren) return;
  auto f = [](ParticleSystem& ps) { ps.paused_ = true; };
  VisitBelow<ParticleSystem>(gameObject(), true, f);
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  SimulateSelf(t, restart);
  if (!withChildren) return;
  auto f = [t, restart](ParticleSystem& ps) { ps.SimulateSelf(t, restart); };
  VisitBelow<ParticleSystem>(gameObject(), true, f);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  auto alive = [](const ParticleSystem& ps) {
    // A system still waiting out its start delay counts as alive, since it is playing and has not
    // finished emitting. A stopped one counts until its last particle has gone.
    return (ps.playing_ && !ps.emissionDone_) || ps.count_ > 0;
  };
  if (alive(*this)) return true;
  if (!withChildren) return false;
  // Inactive children are frozen: their leftovers must not keep an effect out of its pool.
  bool any = false;
  auto f = [&](const ParticleSystem& ps) { any = any || alive(ps); };
  VisitBelow<const ParticleSystem>(gameObject(), false, f);
  return any;
}

void ParticleSystem::SetTime(float t) {
  // Uses the same lower limit on the duration as RunCycle, so the time cannot lie beyond the
  // cycle. Nothing is emitted for the part skipped, and a one-shot that had finished emitting but
  // is still playing emits again.
  time_ = std::clamp(t, 0.0f, std::max(main.duration, kMinDuration));
  emissionDone_ = false;
}

void ParticleSystem::Emit(int n) {
  EnsureCapacity();
  // Start and end are the same point, so the new particles appear where the object is now rather
  // than along its last movement.
  stepStart_ = stepEnd_ = transform()->position();
  gravity_ = GravityInSimulationSpace();
  for (int i = 0; i < n; ++i) EmitParticle(0.0f, 1.0f);
}

void ParticleSystem::PlaySelf() {
  EnsureCapacity();
  paused_ = false;
  // A paused system is still marked as playing, so it leaves here with its cycle, delay and carry
  // untouched.
  if (playing_) return;
  playing_ = true;
  emissionDone_ = false;
  // The delay applies only from the start of the cycle; a stopped system moved ahead with SetTime
  // begins emitting at once.
  delay_ = time_ == 0.0f ? std::max(main.startDelay, 0.0f) : 0.0f;
  rateCarry_ = 0.0f;
  // Forgetting the last position keeps an effect that was moved while stopped from spreading its
  // first particles along the way from its old place.
  hasLastPosition_ = false;
}

void ParticleSystem::StopSelf(bool clear) {
  playing_ = false;
  paused_ = false;
  emissionDone_ = false;
  time_ = 0.0f;
  delay_ = 0.0f;
  if (clear) count_ = 0;
}

void ParticleSystem::SimulateSelf(float t, bool restart) {
  if (restart) StopSelf(true);
  PlaySelf();
  // The last step takes what is left, so 0.05 seconds runs as 1/30 and then about 0.0167.
  // simulationSpeed is not applied here, as it is in Update, so t counts simulated seconds.
  for (float left = t; left > 0.0f; left -= kSimulateStep) Advance(std::min(left, kSimulateStep));
  // Set last, because both StopSelf and PlaySelf clear it.
  paused_ = true;
}

void ParticleSystem::Update() {
  // A stopped system is still advanced while it has particles, which is how they fade out after a
  // Stop.
  if (paused_ || (!playing_ && count_ == 0)) return;
  float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  Advance(dt * main.simulationSpeed);
}

glm::vec3 ParticleSystem::GravityInSimulationSpace() const {
  glm::vec3 g(0.0f, -kGravity * main.gravityModifier, 0.0f);
  if (main.simulationSpace == ParticleSimulationSpace::World || main.gravityModifier == 0.0f)
    return g;
  // Local particles are drawn through the object's matrix, so gravity is put through its inverse
  // first to come out pointing down the world's y. On an object scaled by 2, a modifier of 1
  // becomes 4.905 locally and 9.81 once drawn.
  glm::mat3 m(transform()->localToWorldMatrix());
  // A matrix flattened by a zero scale has no inverse, and dividing by its determinant would fill
  // the velocities with infinities or NaNs.
  if (std::abs(glm::determinant(m)) < 1e-12f) return glm::vec3(0.0f);
  return glm::inverse(m) * g;
}

void ParticleSystem::Advance(float dt) {
  if (dt <= 0.0f) return;
  gravity_ = GravityInSimulationSpace();
  for (int i = 0; i < count_;) {
    Particle& p = particles_[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last live particle moves into the freed slot, and i stays put so that it is aged in
      // this step too. Removal is cheap this way, but slot order, and with it drawing order, is
      // not kept.
      p = particles_[static_cast<size_t>(--count_)];
      continue;
    }
    p.velocity += gravity_ * dt;
    p.position += p.velocity * dt;
    p.rotation += rotationOverLifetime * dt;
    ++i;
  }

  const glm::vec3 here = transform()->position();
  stepStart_ = hasLastPosition_ ? lastPosition_ : here;
  stepEnd_ = here;
  // Runs after the loop above, because EmitParticle already brings new particles up to the end of
  // the step and they would otherwise be aged twice.
  if (playing_ && !emissionDone_) RunCycle(dt);
  lastPosition_ = here;
  hasLastPosition_ = true;

  // A one-shot that has emitted everything and shown it is done.
  if (playing_ && emissionDone_ && count_ == 0) StopSelf(false);
}

void ParticleSystem::RunCycle(float dt) {
  float remaining = dt;
  if (delay_ > 0.0f) {
    // The delay uses up only its own share of the step: with 0.03 left of it and a step of 0.1,
    // emission runs for the remaining 0.07.
    float wait = std::min(delay_, remaining);
    delay_ -= wait;
    remaining -= wait;
  }
  const float duration = std::max(main.duration, kMinDuration);
  // A long step can cross several cycles. With a looping duration of 0.3, a step of 0.7 from time
  // 0 becomes windows of 0.3, 0.3 and 0.1.
  while (remaining > 0.0f && !emissionDone_) {
    float cycleLeft = std::max(duration - time_, 0.0f);
    bool cycleEnd = remaining >= cycleLeft;
    float step = cycleEnd ? cycleLeft : remaining;
    // The cycle's end is passed exactly, so a whole cycle always emits its full count.
    float t1 = cycleEnd ? duration : time_ + step;
    EmitWindow(time_, t1, cycleEnd, dt - remaining, dt);
    remaining -= step;
    if (!cycleEnd) {
      time_ = t1;
    } else if (main.looping) {
      time_ = 0.0f;
      // Carries the unpaid fraction into the next cycle. At 10 per second over 0.25 seconds a
      // cycle owes 2.5: the first emits 2 and carries 0.5, the second emits 3 and carries 0.
      const float owed = rateCarry_ + emission.rateOverTime * duration;
      rateCarry_ = owed - std::floor(owed);
    } else {
      time_ = duration;
      emissionDone_ = true;
    }
  }
}

void ParticleSystem::EmitWindow(float t0, float t1, bool cycleEnd, float elapsed, float dt) {
  const float rate = emission.rateOverTime;
  if (rate > 0.0f && t1 > t0) {
    // Counting from the cycle's start (plus what earlier cycles left over) rather than adding
    // up per step keeps the count exact: 10 per second for a second is 10 at any frame rate.
    // The m-th particle of the cycle is due when the count reaches m.
    const float from = rateCarry_ + rate * t0;
    const auto first = static_cast<int64_t>(std::floor(from)) + 1;
    const auto last = static_cast<int64_t>(std::floor(rateCarry_ + rate * t1));
    for (int64_t m = first; m <= last; ++m) {
      float due = (static_cast<float>(m) - rateCarry_) / rate;
      // Measured from the start of the whole step, so dt - at is the particle's age at the step's
      // end and at / dt is how far along its path the emitter was.
      float at = elapsed + std::clamp(due - t0, 0.0f, t1 - t0);
      EmitParticle(dt - at, at / dt);
    }
  }

  // A burst due exactly at the end of a one-shot still fires; in a loop it belongs to the next
  // cycle's start instead.
  const bool closedEnd = cycleEnd && !main.looping;
  RandomStream& random = Random::Visual();
  for (const ParticleBurst& b : emission.bursts) {
    const float interval = std::max(b.interval, kMinBurstInterval);
    // Jumps to the first repeat not before the window instead of counting up from 0: with time 0,
    // interval 0.1 and t0 0.25, k starts at 3.
    int k = b.time >= t0 ? 0 : static_cast<int>(std::ceil((t0 - b.time) / interval));
    for (;; ++k) {
      if (b.cycles > 0 && k >= b.cycles) break;
      float due = b.time + static_cast<float>(k) * interval;
      // A repeat due exactly at t1 is left to the window that starts there, so it fires once and
      // not twice.
      if (due > t1 || (due == t1 && !closedEnd)) break;
      if (due < t0) continue;
      float at = elapsed + (due - t0);
      int n = random.Range(b.minCount, b.maxCount + 1);
      for (int i = 0; i < n; ++i) EmitParticle(dt - at, at / dt);
    }
  }
}

void ParticleSystem::EmitParticle(float age, float emitterFraction) {
  // A full system drops the particle before drawing any random numbers.
  if (count_ >= static_cast<int>(particles_.size())) return;
  RandomStream& r = Random::Visual();

  glm::vec2 from(0.0f), dir(0.0f, 1.0f);
  const bool edge = shape.emitFrom == ParticleEmitFrom::Edge;
  if (shape.shapeType == ParticleShapeType::Circle) {
    float theta = glm::radians(r.Range(0.0f, shape.arc));
    dir = glm::vec2(std::cos(theta), std::sin(theta));
    // The square root spreads particles evenly over the area. A draw of 0.25 lands at half the
    // radius, and the disc inside that holds a quarter of the area.
    from = dir * (edge ? shape.radius : shape.radius * std::sqrt(r.value()));
  } else {
    // One number sets both the starting point and the lean, so with an angle of 25 a particle at
    // the right end (u = 1) flies 25 degrees to the right of straight up.
    float u = edge ? (r.value() < 0.5f ? -1.0f : 1.0f) : r.Range(-1.0f, 1.0f);
    float lean = glm::radians(u * shape.angle);
    from = glm::vec2(u * shape.radius, 0.0f);
    dir = glm::vec2(std::sin(lean), std::cos(lean));
  }
  const float lifetime = Draw(r, main.startLifetime);
  const float speed = Draw(r, main.startSpeed);
  const float size = Draw(r, main.startSize);
  const float rotation = Draw(r, main.startRotation);
  // The blend below uses a single draw for all four channels, so a colour always lies on the line
  // between the two ends.
  glm::vec4 color = main.startColor.maxColor;
  if (main.startColor.mode == ParticleColorMode::RandomBetweenTwoColors)
    color = glm::mix(main.startColor.minColor, main.startColor.maxColor, r.value());

  age = std::max(age, 0.0f);
  // A particle that would already be dead by the end of the step takes no slot. This also keeps
  // lifetimes above zero, which Collect relies on when dividing by them.
  if (lifetime <= 0.0f || age >= lifetime) return;

  Particle& p = particles_[static_cast<size_t>(count_++)];
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    glm::mat4 m = transform()->localToWorldMatrix();
    // Keeps the object's current rotation and scale but replaces its position with the point it
    // had reached when this particle was due.
    m[3] = glm::vec4(glm::mix(stepStart_, stepEnd_, std::clamp(emitterFraction, 0.0f, 1.0f)), 1.0f);
    p.position = glm::vec3(m * glm::vec4(from, 0.0f, 1.0f));
    p.velocity = transform()->TransformDirection(glm::vec3(dir * speed, 0.0f));
  } else {
    p.position = glm::vec3(from, 0.0f);
    p.velocity = glm::vec3(dir * speed, 0.0f);
  }
  p.startColor = color;
  p.startSize = size;
  p.rotation = rotation;
  p.lifetime = lifetime;
  // Born part-way through the step: catch up so emission is smooth at any frame rate.
  p.age = age;
  // Velocity first and position second, the same order as in Advance.
  p.velocity += gravity_ * age;
  p.position += p.velocity * age;
  p.rotation += rotationOverLifetime * age;
}

void ParticleSystem::EnsureCapacity() {
  const size_t capacity = static_cast<size_t>(std::max(main.maxParticles, 0));
  // Checked only on PlaySelf and Emit, so a change to maxParticles during play waits for the next
  // of those.
  if (particles_.size() == capacity) return;
  particles_.resize(capacity);
  // Shrinking drops the particles in the slots cut off, so the count must follow or it would reach
  // past the storage.
  count_ = std::min(count_, static_cast<int>(capacity));
  // The buffers hold one draw's worth at most, and Collect refills them for each further draw.
  const size_t quads = std::min(capacity, static_cast<size_t>(kQuadsPerDraw));
  vertices_.resize(quads * 4);
  indices_.resize(quads * 6);
  for (size_t q = 0; q < quads; ++q) {
    // Two triangles share the quad's diagonal; quad 1 gets 4, 5, 6 and 4, 6, 7. The pattern does
    // not depend on the particles, so it is written only when the capacity changes.
    const auto base = static_cast<uint16_t>(q * 4);
    uint16_t* i = &indices_[q * 6];
    i[0] = base;
    i[1] = static_cast<uint16_t>(base + 1);
    i[2] = static_cast<uint16_t>(base + 2);
    i[3] = base;
    i[4] = static_cast<uint16_t>(base + 2);
    i[5] = static_cast<uint16_t>(base + 3);
  }
}

void ParticleSystem::Collect(RenderList& list, const RenderContext& /*context*/) {
  if (count_ == 0) return;
  const Texture* texture = SoftDot();
  glm::vec4 uv(0.0f, 0.0f, 1.0f, 1.0f);
  float aspect = 1.0f;
  if (const Sprite* s = sprite.get()) {
    texture = s->texture ? s->texture : WhiteTexture();
    uv = s->uv;
    // The particle's size is its height and the width follows the sprite's shape: a 32 by 16
    // sprite at size 1 is drawn 2 wide and 1 high.
    if (s->pixelSize.y > 0.0f) aspect = s->pixelSize.x / s->pixelSize.y;
  }
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  const glm::mat4& toWorld = transform()->localToWorldMatrix();
  const SortKey key = WorldSortKey();
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  // Lower corners take uv.w and upper ones uv.y, in the same order as the corners above.
  const glm::vec2 uvs[4] = {{uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}, {uv.x, uv.y}};

  uint32_t quads = 0;
  // Hands over the quads gathered so far and starts again at the front of the buffers. With 40,000
  // particles this gives two draws of 16,384 and one of 7,232.
  auto flush = [&] {
    if (quads == 0) return;
    list.AddTriangles(key, texture, StencilMode::None, vertices_.data(), quads * 4, indices_.data(),
                      quads * 6);
    quads = 0;
  };
  for (int i = 0; i < count_; ++i) {
    const Particle& p = particles_[static_cast<size_t>(i)];
    // Stays from 0 to just below 1, because Advance removes a particle once its age reaches its
    // lifetime.
    const float life = p.age / p.lifetime;
    // Only the centre goes through the object's matrix; the quad's size and angle come from the
    // particle alone, so turning or scaling the object does not turn or scale it.
    const glm::vec3 centre = local ? glm::vec3(toWorld * glm::vec4(p.position, 1.0f)) : p.position;
    const float half = 0.5f * p.startSize * sizeOverLifetime.Evaluate(life);
    const glm::vec2 extent(half * aspect, half);
    const float angle = glm::radians(p.rotation);
    const float c = std::cos(angle), s = std::sin(angle);
    const uint32_t colour =
        PackPremultiplied(glm::clamp(p.startColor * colorOverLifetime.Evaluate(life), 0.0f, 1.0f));
    RenderVertex* out = &vertices_[quads * 4];
    for (int k = 0; k < 4; ++k) {
      glm::vec2 o = corners[k] * extent;
      out[k].position = centre + glm::vec3(o.x * c - o.y * s, o.x * s + o.y * c, 0.0f);
      out[k].uv = uvs[k];
      out[k].color = colour;
    }
    if (++quads == static_cast<uint32_t>(kQuadsPerDraw)) flush();
  }
  flush();
}

}  // namespace engine
