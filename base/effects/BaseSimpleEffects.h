#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "base/effects/BaseSimpleEffectsCore.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine

namespace base {

// Simple effects on a mesh object: the material alpha of the first mesh renderer among the
// object and its children, its local Euler angles, world position and local scale, all three
// axes. The spin names its axis.
class BaseSimpleEffects : public BaseSimpleEffectsCore {
 public:
  enum class EffectType : int32_t {
    fadeout = 0,
    fadein = 1,
    flash = 2,
    pulse = 3,
    spinX = 4,
    spinY = 5,
    spinZ = 6,
    shake = 7,
  };

  EffectType autoStartEffect = EffectType::fadeout;
  glm::vec3 originalAngle{0.0f};  // local Euler angles, degrees
  glm::vec3 originalPos{0.0f};    // world position
  glm::vec3 originalScale{1.0f};  // local scale
  EffectType effectType = EffectType::fadeout;

  virtual void StartEffect(EffectType type, int count, float time,
                           std::function<void()> endFunction);
  static BaseSimpleEffects* StartEffect(engine::GameObject* object, EffectType type, int count,
                                        float time, std::function<void()> endFunction);

  void SaveOriginal() override;
  void RestoreOriginal() override;

 protected:
  void AutoStart() override;
  void AutoStartField(engine::FieldVisitor& v) override;
  void FindParts() override;
  bool HasAlpha() const override;
  float GetAlpha() const override;
  void SetAlpha(float alpha) override;
  void PulseStep(float k) override;
  void SetPulseScale(float factor) override;
  void SpinStep(float dt, float elapsed) override;
  void SpinEnd() override;
  void ShakeStep() override;

 private:
  engine::MeshRenderer* meshRenderer = nullptr;
};

}  // namespace base
