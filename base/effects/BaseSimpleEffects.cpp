/*
 * Applies the shared effect cycle to a mesh object in three dimensions. StartEffect() translates
 * the public type into a kind and an axis and hands them to Begin(), which finds the renderer,
 * stops a running effect and saves the pose. From then on the core's Update() calls the step
 * methods here, which work from the saved values, and RestoreOriginal() puts back what the effect
 * was flagged as changing.
 */
#include "base/effects/BaseSimpleEffects.h"

#include <utility>

#include "base/core/CheckedEnumField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"

namespace base {

void BaseSimpleEffects::StartEffect(EffectType type, int effectCount, float effectTime,
                                    std::function<void()> endFunction) {
  effectType = type;
  // A plain cast would not do here: the three spins take 4 to 6, so shake is 7 in EffectType but 5
  // in Kind. A value matching no case runs as a fadeout.
  Kind kind = Kind::fadeout;
  int axis = 2;
  switch (type) {
    case EffectType::fadeout:
      kind = Kind::fadeout;
      break;
    case EffectType::fadein:
      kind = Kind::fadein;
      break;
    case EffectType::flash:
      kind = Kind::flash;
      break;
    case EffectType::pulse:
      kind = Kind::pulse;
      break;
    case EffectType::spinX:
      kind = Kind::spin, axis = 0;
      break;
    case EffectType::spinY:
      kind = Kind::spin, axis = 1;
      break;
    case EffectType::spinZ:
      kind = Kind::spin, axis = 2;
      break;
    case EffectType::shake:
      kind = Kind::shake;
      break;
  }
  Begin(kind, axis, effectCount, effectTime, std::move(endFunction));
}

BaseSimpleEffects* BaseSimpleEffects::StartEffect(engine::GameObject* object, EffectType type,
                                                  int effectCount, float effectTime,
                                                  std::function<void()> endFunction) {
  if (!object) return nullptr;
  auto* e = object->GetComponent<BaseSimpleEffects>();
  // An existing component is reused, so Begin() restores a running effect's pose before the new
  // one saves it; the old end function is dropped without being called.
  if (!e) e = object->AddComponent<BaseSimpleEffects>();
  e->StartEffect(type, effectCount, effectTime, std::move(endFunction));
  return e;
}

void BaseSimpleEffects::AutoStart() {
  StartEffect(autoStartEffect, autoStartCount, autoStartTime, nullptr);
}

void BaseSimpleEffects::AutoStartField(engine::FieldVisitor& v) {
  // The 8 matches the number of EffectType values and must stay in step with the enum.
  CheckedEnumField(v, "BaseSimpleEffects", "autoStartEffect", autoStartEffect, 8);
}

void BaseSimpleEffects::FindParts() {
  if (!meshRenderer) meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
}

void BaseSimpleEffects::SaveOriginal() {
  originalAngle = transform()->localEulerAngles();
  originalPos = transform()->position();
  originalScale = transform()->localScale();
  originalAlpha = meshRenderer ? meshRenderer->material.color.a : 0.0f;
}

void BaseSimpleEffects::RestoreOriginal() {
  // Each part is written only if the running effect drives it, so a move made by other code during
  // a fade is kept. A fadeout that ran to its end has set originalAlpha to 0 by now, so it stays
  // faded.
  if (angleChange) transform()->SetLocalEulerAngles(originalAngle);
  if (posChange) transform()->SetPosition(originalPos);
  if (scaleChange) transform()->SetLocalScale(originalScale);
  if (alphaChange && meshRenderer) meshRenderer->material.color.a = originalAlpha;
}

bool BaseSimpleEffects::HasAlpha() const { return meshRenderer != nullptr; }
float BaseSimpleEffects::GetAlpha() const {
  return meshRenderer ? meshRenderer->material.color.a : 0.0f;
}
void BaseSimpleEffects::SetAlpha(float alpha) {
  if (meshRenderer) meshRenderer->material.color.a = alpha;
}

void BaseSimpleEffects::PulseStep(float k) {
  // The k values of one half add up to about 1, which grows the scale to 1.125 of the saved one:
  // with time 1 and a 0.1 s frame, k is 0.2 and the step is 0.025 of it.
  transform()->SetLocalScale(transform()->localScale() + originalScale * 0.125f * k);
}

void BaseSimpleEffects::SetPulseScale(float factor) {
  transform()->SetLocalScale(originalScale * factor);
}

void BaseSimpleEffects::SpinStep(float, float elapsed) {
  // The turn is set from the time into the cycle rather than added up, so it never drifts.
  glm::vec3 e = originalAngle;
  // Half a second into a 2 s turn gives 90 degrees. The division is sound because Update() treats
  // a turn of length 0 as expired and does not come here.
  e[spinAxis_] = elapsed / time * 360.0f;
  transform()->SetLocalEulerAngles(e);
}

void BaseSimpleEffects::SpinEnd() { transform()->SetLocalEulerAngles(originalAngle); }

void BaseSimpleEffects::ShakeStep() {
  const float d = engine::Random::Visual().value() * 0.02f - 0.01f;
  // One offset serves all three axes, so the object shakes along a diagonal. Starting from the
  // saved position each frame keeps the offsets from adding up.
  transform()->SetPosition(originalPos + glm::vec3(d));
}

}  // namespace base
