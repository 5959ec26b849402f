#pragma once

#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/data/FieldVisitor.h"
#include "engine/render/NamedChoice.h"

namespace engine {

// The designer records of a particle system, one per concern, as the particle data files hold
// them. Angles are degrees; positive rotation turns counter-clockwise, as Transform does.

enum class ParticleSimulationSpace { Local, World };
enum class ParticleColorMode { Constant, RandomBetweenTwoColors };
enum class ParticleShapeType { Circle, Cone };
enum class ParticleEmitFrom { Volume, Edge };

template <>
struct ChoiceNames<ParticleSimulationSpace> {
  static constexpr const char* kKind = "simulation space (local or world)";
  static constexpr std::pair<const char*, ParticleSimulationSpace> kNames[] = {
      {"local", ParticleSimulationSpace::Local}, {"world", ParticleSimulationSpace::World}};
};
template <>
struct ChoiceNames<ParticleColorMode> {
  static constexpr const char* kKind = "colour mode (constant or randomBetweenTwoColors)";
  static constexpr std::pair<const char*, ParticleColorMode> kNames[] = {
      {"constant", ParticleColorMode::Constant},
      {"randomBetweenTwoColors", ParticleColorMode::RandomBetweenTwoColors}};
};
template <>
struct ChoiceNames<ParticleShapeType> {
  static constexpr const char* kKind = "shape (circle or cone)";
  static constexpr std::pair<const char*, ParticleShapeType> kNames[] = {
      {"circle", ParticleShapeType::Circle}, {"cone", ParticleShapeType::Cone}};
};
template <>
struct ChoiceNames<ParticleEmitFrom> {
  static constexpr const char* kKind = "emission source (volume or edge)";
  static constexpr std::pair<const char*, ParticleEmitFrom> kNames[] = {
      {"volume", ParticleEmitFrom::Volume}, {"edge", ParticleEmitFrom::Edge}};
};

// A value drawn uniformly between min and max for each particle; equal ends give a constant.
struct ParticleRange {
  float min = 0.0f;
  float max = 0.0f;

  ParticleRange() = default;
  ParticleRange(float constant) : min(constant), max(constant) {}  // NOLINT: reads as a number
  ParticleRange(float lo, float hi) : min(lo), max(hi) {}

  void Fields(FieldVisitor& v) {
    v("min", min);
    v("max", max);
  }
};

// The start colour: maxColor alone when constant, otherwise one random blend between the two
// for each particle (the game recolours its effects this way for every object that shows them).
struct ParticleStartColor {
  NamedChoice<ParticleColorMode> mode = ParticleColorMode::Constant;
  glm::vec4 minColor{1.0f};
  glm::vec4 maxColor{1.0f};

  void Fields(FieldVisitor& v) {
    v("mode", mode);
    v("minColor", minColor);
    v("maxColor", maxColor);
  }
};

// Far beyond any effect, well inside what a frame can loop over or memory can hold.
constexpr int kMaxParticleCount = 100000;
constexpr float kMaxParticleSeconds = 3600.0f;

struct ParticleMainModule {
  float duration = 5.0f;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;  // plays whenever the object becomes active
  float startDelay = 0.0f;  // seconds before the first cycle (not repeated by loops)
  ParticleRange startLifetime{5.0f};
  ParticleRange startSpeed{5.0f};
  ParticleRange startSize{1.0f};
  ParticleRange startRotation{0.0f};
  ParticleStartColor startColor;
  float gravityModifier = 0.0f;  // multiple of 9.81 units/s² pulling towards world -y
  NamedChoice<ParticleSimulationSpace> simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;

  void Fields(FieldVisitor& v) {
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startRotation", startRotation);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("simulationSpace", simulationSpace);
    v("maxParticles", maxParticles);
    v("simulationSpeed", simulationSpeed);
    v("useUnscaledTime", useUnscaledTime);
    // The slots are allocated up front; a cycle of no length would never end a loop.
    v.Range("maxParticles", maxParticles, 0, kMaxParticleCount);
    v.Range("duration", duration, 0.001f, kMaxParticleSeconds);
    v.Range("startDelay", startDelay, 0.0f, kMaxParticleSeconds);
    v.Range("simulationSpeed", simulationSpeed, 0.0f, 100.0f);
  }
};

// A number of particles at a time of the cycle, repeated `cycles` times every `interval`
// seconds (cycles 0: for as long as the cycle lasts).
struct ParticleBurst {
  float time = 0.0f;
  int minCount = 30;
  int maxCount = 30;
  int cycles = 1;
  float interval = 0.01f;

  void Fields(FieldVisitor& v) {
    v("time", time);
    v("minCount", minCount);
    v("maxCount", maxCount);
    v("cycles", cycles);
    v("interval", interval);
    // Each burst loops over its repeats and its count.
    v.Range("time", time, 0.0f, kMaxParticleSeconds);
    v.Range("minCount", minCount, 0, kMaxParticleCount);
    v.Range("maxCount", maxCount, minCount, kMaxParticleCount);
    v.Range("cycles", cycles, 0, kMaxParticleCount);
    v.Range("interval", interval, 0.0f, kMaxParticleSeconds);
  }
};

struct ParticleEmissionModule {
  float rateOverTime = 10.0f;  // particles per second while the cycle runs
  std::vector<ParticleBurst> bursts;

  void Fields(FieldVisitor& v) {
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
    v.Range("rateOverTime", rateOverTime, 0.0f, static_cast<float>(kMaxParticleCount));
  }
};

// Where particles start and which way they fly, in the system's own plane (x right, y up).
// circle: from the centre outwards over `arc` degrees counter-clockwise from +x; from anywhere
// inside the radius (volume) or on the rim (edge).
// cone: along +y, spread up to `angle` degrees either side; from anywhere across a base
// 2·radius wide (volume) or from its two ends (edge), leaning outwards the further out a
// particle starts, so a zero radius gives a plain spray.
struct ParticleShapeModule {
  NamedChoice<ParticleShapeType> shapeType = ParticleShapeType::Cone;
  float radius = 1.0f;
  float arc = 360.0f;
  float angle = 25.0f;
  NamedChoice<ParticleEmitFrom> emitFrom = ParticleEmitFrom::Volume;

  void Fields(FieldVisitor& v) {
    v("shapeType", shapeType);
    v("radius", radius);
    v("arc", arc);
    v("angle", angle);
    v("emitFrom", emitFrom);
  }
};

}  // namespace engine
