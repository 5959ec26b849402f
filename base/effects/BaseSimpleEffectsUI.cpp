/*
 * Applies the shared effect cycle to a UI element, fading through a canvas group and shaking
 * through the anchored position. StartEffect() hands the type to Begin(), which has FindParts()
 * fetch or add the two components before the pose is saved; the core's Update() then drives the
 * step methods. Position and alpha go through those components, while turn and scale go through
 * the transform.
 */
#include "base/effects/BaseSimpleEffectsUI.h"

#include <utility>

#include "base/core/CheckedEnumField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace base {

void BaseSimpleEffectsUI::StartEffect(EffectUIType type, int effectCount, float effectTime,
                                      std::function<void()> endFunction) {
  effectType = type;
  // The cast relies on EffectUIType using the same numbers as Kind; 2 is the z axis, which
  // SpinStep() here turns about without reading it.
  Begin(static_cast<Kind>(static_cast<int>(type)), 2, effectCount, effectTime,
        std::move(endFunction));
}

BaseSimpleEffectsUI* BaseSimpleEffectsUI::StartEffect(engine::GameObject* object, EffectUIType type,
                                                      int effectCount, float effectTime,
                                                      std::function<void()> endFunction) {
  if (!object) return nullptr;
  // An element that already has the component keeps it, so a running effect is stopped and its
  // pose put back before the new one begins.
  auto* e = object->GetComponent<BaseSimpleEffectsUI>();
  if (!e) e = object->AddComponent<BaseSimpleEffectsUI>();
  e->StartEffect(type, effectCount, effectTime, std::move(endFunction));
  return e;
}

void BaseSimpleEffectsUI::AutoStart() {
  StartEffect(autoStartEffect, autoStartCount, autoStartTime, nullptr);
}

void BaseSimpleEffectsUI::AutoStartField(engine::FieldVisitor& v) {
  CheckedEnumField(v, "BaseSimpleEffectsUI", "autoStartEffect", autoStartEffect, 6);
}

void BaseSimpleEffectsUI::FindParts() {
  if (!canvasGroup) {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    // Adding the missing component means a fade works on an element that was set up without one.
    if (!canvasGroup) canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
  }
  if (!rectTransform) {
    rectTransform = GetComponent<engine::RectTransform>();
    if (!rectTransform) rectTransform = gameObject()->AddComponent<engine::RectTransform>();
  }
}

void BaseSimpleEffectsUI::SaveOriginal() {
  // Also called by Begin(), but this method is public and uses rectTransform unchecked, so it
  // makes sure of the parts itself.
  FindParts();
  originalAngle = transform()->localEulerAngles().z;
  originalPos = rectTransform->anchoredPosition();
  originalScale = glm::vec2(transform()->localScale());
  // Full alpha is taken as the original, whatever the group shows now. After a fadeout has left
  // the group at 0, a fadein can therefore still climb to 1; reading the current alpha would make
  // every step 0.
  originalAlpha = 1.0f;
}

void BaseSimpleEffectsUI::RestoreOriginal() {
  FindParts();
  // The turn keeps the current x and y angles, the scale the current z.
  if (angleChange) SpinEnd();
  if (posChange) rectTransform->SetAnchoredPosition(originalPos);
  // A factor of 1 writes the saved x and y scale back.
  if (scaleChange) SetPulseScale(1.0f);
  if (alphaChange) canvasGroup->alpha = originalAlpha;
}

float BaseSimpleEffectsUI::GetAlpha() const { return canvasGroup ? canvasGroup->alpha : 1.0f; }
void BaseSimpleEffectsUI::SetAlpha(float alpha) {
  if (canvasGroup) canvasGroup->alpha = alpha;
}

void BaseSimpleEffectsUI::PulseStep(float k) {
  engine::Transform& t = *transform();
  // With k = 0.2 the scale grows by 0.025 of the saved one; a negative k shrinks it in the second
  // half.
  t.SetLocalScale({glm::vec2(t.localScale()) + originalScale * 0.125f * k, t.localScale().z});
}

void BaseSimpleEffectsUI::SetPulseScale(float factor) {
  engine::Transform& t = *transform();
  t.SetLocalScale({originalScale * factor, t.localScale().z});
}

void BaseSimpleEffectsUI::SpinStep(float dt, float) {
  engine::Transform& t = *transform();
  glm::vec3 e = t.localEulerAngles();
  e.z += dt * 360.0f / time;
  t.SetLocalEulerAngles(e);
}

void BaseSimpleEffectsUI::SpinEnd() {
  engine::Transform& t = *transform();
  // Setting the saved z angle exactly drops the rounding and frame-time error that SpinStep()
  // gathers over a turn.
  t.SetLocalEulerAngles({t.localEulerAngles().x, t.localEulerAngles().y, originalAngle});
}

void BaseSimpleEffectsUI::ShakeStep() {
  // Up to one UI unit each way on each axis; a look only, so from the visual stream.
  engine::RandomStream& r = engine::Random::Visual();
  // Each axis gets its own draw, so the element jitters in both directions independently: a value
  // of 0.75 gives 0.5, and 0.25 gives -0.5.
  const float dx = 2.0f * r.value() - 1.0f;
  const float dy = 2.0f * r.value() - 1.0f;
  rectTransform->SetAnchoredPosition(originalPos + glm::vec2(dx, dy));
}

}  // namespace base
