#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleModules.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace engine {

// Sprite particles for the game's looks: hits, explosions, coins, trails, ambient dust. The
// designer fields are plain records (ParticleModules.h). Every random draw comes from the
// visual stream, so a system never changes a run and the same seed replays the same sparks.
//
// States: stopped, playing (emitting while the cycle runs; a finished one-shot stays playing
// until its last particle dies) and paused (nothing moves). Stopped systems keep simulating the
// particles they have, so a stop lets an effect die out; Clear removes them at once.
// Child systems (ParticleSystem components on child objects) follow the parent's Play, Stop,
// Pause, Clear and Simulate when withChildren is set, and count towards IsAlive while active.
//
// Quads face the camera in the XY plane. Local-space particles are stored relative to the
// object and drawn through its transform, so they follow it; world-space ones stay where they
// were born. Sizes are world units either way.
//
// Storage is fixed: maxParticles slots are allocated when the system first plays or emits (and
// again only if maxParticles changes); a full system drops new particles.
//
// In data (every record and field optional):
//   { "type": "ParticleSystem",
//     "main": { "looping": false, "duration": 0.3, "startLifetime": {"min": 0.3, "max": 0.6},
//               "startSpeed": {"min": 2, "max": 4}, "simulationSpace": "world",
//               "startColor": {"mode": "randomBetweenTwoColors", "minColor": "#ffd040",
//                              "maxColor": "#ff4020"} },
//     "emission": { "rateOverTime": 0, "bursts": [{"time": 0, "minCount": 10, "maxCount": 15}] },
//     "shape": { "shapeType": "circle", "radius": 0.1 },
//     "colorOverLifetime": { "keys": [{"time": 0, "color": "#ffffffff"},
//                                     {"time": 1, "color": "#ffffff00"}] },
//     "sizeOverLifetime": { "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.2}] } }
class ParticleSystem : public Renderable {
 public:
  struct Particle {
    glm::vec3 position{0.0f};  // world or local, by the simulation space
    glm::vec3 velocity{0.0f};
    glm::vec4 startColor{1.0f};
    float startSize = 1.0f;
    float rotation = 0.0f;  // degrees
    float age = 0.0f;
    float lifetime = 1.0f;
  };

  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  Gradient colorOverLifetime;         // multiplies the start colour over each particle's life
  Curve sizeOverLifetime;             // multiplies the start size over each particle's life
  float rotationOverLifetime = 0.0f;  // degrees per second
  SpriteRef sprite;                   // none: a soft round dot

  void Play(bool withChildren = true);
  // Ends emission and rewinds the cycle; existing particles live on unless clear is set.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  void Pause(bool withChildren = true);
  // Fast-forwards t seconds (from a fresh start when restart is set) and leaves the system
  // paused there, ready to Play on.
  void Simulate(float t, bool withChildren = true, bool restart = true);
  // Emits n particles now, playing or not.
  void Emit(int n);

  // Seconds into the current cycle.
  float time() const { return time_; }
  void SetTime(float t);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  bool isEmitting() const { return playing_ && !paused_ && !emissionDone_; }
  // Still emitting or still showing particles.
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return count_; }
  const Particle* particles() const { return particles_.data(); }

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;
  void Collect(RenderList& list, const RenderContext& context) override;

 private:
  void PlaySelf();
  void StopSelf(bool clear);
  void SimulateSelf(float t, bool restart);
  // One simulation step: ages and moves the particles, then runs the emission cycle.
  void Advance(float dt);
  void RunCycle(float dt);
  // Emits whatever the rate and the bursts give for cycle times [t0, t1); elapsed is how far
  // into this step t0 lies.
  void EmitWindow(float t0, float t1, bool cycleEnd, float elapsed, float dt);
  // One particle, born `age` seconds before the end of the step.
  void EmitParticle(float age, float emitterFraction);
  void EnsureCapacity();
  glm::vec3 GravityInSimulationSpace() const;

  std::vector<Particle> particles_;
  int count_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool emissionDone_ = false;  // a one-shot's cycle has ended
  float time_ = 0.0f;
  float delay_ = 0.0f;
  float rateCarry_ = 0.0f;  // fraction of a particle the rate owed when this cycle began
  // World emitter positions at the start and end of the current step, so fast-moving world
  // space emitters spread their particles along the way instead of clumping them.
  glm::vec3 stepStart_{0.0f};
  glm::vec3 stepEnd_{0.0f};
  bool hasLastPosition_ = false;
  glm::vec3 gravity_{0.0f};  // in the simulation space, for the current step
  glm::vec3 lastPosition_{0.0f};

  std::vector<RenderVertex> vertices_;
  std::vector<uint16_t> indices_;
};

}  // namespace engine
