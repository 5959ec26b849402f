#pragma once

#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "base/effects/BaseSimpleEffectsCore.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

namespace base {

// Simple effects on a UI element: the alpha of its canvas group (one is added when it has none),
// its local z turn, its anchored position and its local x and y scale. The saved alpha is
// always 1, so a fade in brings a hidden element fully up.
class BaseSimpleEffectsUI : public BaseSimpleEffectsCore {
 public:
  enum class EffectUIType : int32_t {
    fadeout = 0,
    fadein = 1,
    flash = 2,
    pulse = 3,
    spin = 4,
    shake = 5
  };

  BaseSimpleEffectsUI() { useScaledTime = false; }

  EffectUIType autoStartEffect = EffectUIType::fadeout;
  float originalAngle = 0.0f;     // local z rotation, degrees
  glm::vec2 originalPos{0.0f};    // anchored position
  glm::vec2 originalScale{1.0f};  // local x and y scale
  EffectUIType effectType = EffectUIType::fadeout;

  virtual void StartEffect(EffectUIType type, int count, float time,
                           std::function<void()> endFunction);
  static BaseSimpleEffectsUI* StartEffect(engine::GameObject* object, EffectUIType type, int count,
                                          float time, std::function<void()> endFunction);

  void SaveOriginal() override;
  void RestoreOriginal() override;

 protected:
  void AutoStart() override;
  void AutoStartField(engine::FieldVisitor& v) override;
  void FindParts() override;
  bool HasAlpha() const override { return true; }
  float GetAlpha() const override;
  void SetAlpha(float alpha) override;
  void PulseStep(float k) override;
  void SetPulseScale(float factor) override;
  void SpinStep(float dt, float elapsed) override;
  void SpinEnd() override;
  void ShakeStep() override;

 private:
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::RectTransform* rectTransform = nullptr;
};

}  // namespace base
