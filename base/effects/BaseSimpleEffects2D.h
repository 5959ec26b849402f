#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "base/effects/BaseSimpleEffectsCore.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace base {

// Simple effects on a sprite object: the alpha of its own sprite renderer, its local z turn,
// its world x and y and its local x and y scale.
class BaseSimpleEffects2D : public BaseSimpleEffectsCore {
 public:
  enum class EffectType : int32_t {
    fadeout = 0,
    fadein = 1,
    flash = 2,
    pulse = 3,
    spin = 4,
    shake = 5
  };

  EffectType autoStartEffect = EffectType::fadeout;
  float originalAngle = 0.0f;     // local z rotation, degrees
  glm::vec2 originalPos{0.0f};    // world x and y
  glm::vec2 originalScale{1.0f};  // local x and y scale
  EffectType effectType = EffectType::fadeout;

  // Starts an effect, stopping any running one first. count 0 repeats until Stop(); the end
  // function runs once when the effect finishes by itself.
  virtual void StartEffect(EffectType type, int count, float time,
                           std::function<void()> endFunction);
  // Takes or adds the component on object and starts the effect there.
  static BaseSimpleEffects2D* StartEffect(engine::GameObject* object, EffectType type, int count,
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
  engine::SpriteRenderer* spriteRenderer = nullptr;
};

}  // namespace base
