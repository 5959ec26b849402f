/*
 * Applies the shared effect cycle to a sprite, touching only its alpha, z turn, and x and y
 * position and scale. StartEffect() passes the type to Begin(), and the core's Update() then calls
 * the step methods here until the effect ends or is stopped. The writes read the current z
 * position, z scale and x and y angles back from the transform, so changes other code makes to
 * those during an effect survive.
 */
#include "base/effects/BaseSimpleEffects2D.h"

#include <utility>

#include "base/core/CheckedEnumField.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace base {
namespace {
// The cast holds only while both enums list the same effects in the same order, from fadeout at 0
// to shake at 5; a new effect must take the same number in both.
BaseSimpleEffectsCore::Kind KindOf(BaseSimpleEffects2D::EffectType type) {
  return static_cast<BaseSimpleEffectsCore::Kind>(static_cast<int>(type));
}
}  // namespace

void BaseSimpleEffects2D::StartEffect(EffectType type, int effectCount, float effectTime,
                                      std::function<void()> endFunction) {
  effectType = type;
  // The axis argument has no effect on this variant, whose SpinStep() turns about z whatever it
  // is.
  Begin(KindOf(type), 2, effectCount, effectTime, std::move(endFunction));
}

BaseSimpleEffects2D* BaseSimpleEffects2D::StartEffect(engine::GameObject* object, EffectType type,
                                                      int effectCount, float effectTime,
                                                      std::function<void()> endFunction) {
  // Callers must be ready for null back when they pass no object.
  if (!object) return nullptr;
  auto* e = object->GetComponent<BaseSimpleEffects2D>();
  if (!e) e = object->AddComponent<BaseSimpleEffects2D>();
  e->StartEffect(type, effectCount, effectTime, std::move(endFunction));
  return e;
}

void BaseSimpleEffects2D::AutoStart() {
  StartEffect(autoStartEffect, autoStartCount, autoStartTime, nullptr);
}

void BaseSimpleEffects2D::AutoStartField(engine::FieldVisitor& v) {
  CheckedEnumField(v, "BaseSimpleEffects2D", "autoStartEffect", autoStartEffect, 6);
}

void BaseSimpleEffects2D::FindParts() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void BaseSimpleEffects2D::SaveOriginal() {
  // Begin() calls this after stopping the old effect, so the values saved are the resting pose and
  // not one caught in mid-pulse or mid-shake.
  originalAngle = transform()->localEulerAngles().z;
  originalPos = glm::vec2(transform()->position());
  originalScale = glm::vec2(transform()->localScale());
  originalAlpha = spriteRenderer ? spriteRenderer->color.a : 1.0f;
}

void BaseSimpleEffects2D::RestoreOriginal() {
  engine::Transform& t = *transform();
  // Only the turn the effect made goes back: a sprite tilted about x or y (say by a
  // half-turn transition) keeps its tilt.
  if (angleChange)
    t.SetLocalEulerAngles({t.localEulerAngles().x, t.localEulerAngles().y, originalAngle});
  // The current z is kept, so a change of depth made during a shake is not undone.
  if (posChange) t.SetPosition({originalPos, t.position().z});
  if (scaleChange) t.SetLocalScale({originalScale, t.localScale().z});
  if (alphaChange && spriteRenderer) spriteRenderer->color.a = originalAlpha;
}

// The core asks this before a fadein sets the alpha to 0; without a renderer the alpha setters do
// nothing and the effect still runs its time and calls its end function.
bool BaseSimpleEffects2D::HasAlpha() const { return spriteRenderer != nullptr; }
float BaseSimpleEffects2D::GetAlpha() const {
  return spriteRenderer ? spriteRenderer->color.a : 1.0f;
}
void BaseSimpleEffects2D::SetAlpha(float alpha) {
  if (spriteRenderer) spriteRenderer->color.a = alpha;
}

void BaseSimpleEffects2D::PulseStep(float k) {
  engine::Transform& t = *transform();
  // Each frame adds to the current scale, so rounding can build up within a half; SetPulseScale()
  // then sets exactly 1.125 or 1 times the saved scale when the half ends.
  const glm::vec2 xy = glm::vec2(t.localScale()) + originalScale * 0.125f * k;
  t.SetLocalScale({xy, t.localScale().z});
}

void BaseSimpleEffects2D::SetPulseScale(float factor) {
  engine::Transform& t = *transform();
  t.SetLocalScale({originalScale * factor, t.localScale().z});
}

void BaseSimpleEffects2D::SpinStep(float dt, float) {
  engine::Transform& t = *transform();
  glm::vec3 e = t.localEulerAngles();
  // A 0.1 s frame of a 2 s turn adds 18 degrees. The sum depends on frame times, and SpinEnd()
  // clears what is over or short after each turn.
  e.z += dt * 360.0f / time;
  t.SetLocalEulerAngles(e);
}

void BaseSimpleEffects2D::SpinEnd() {
  engine::Transform& t = *transform();
  t.SetLocalEulerAngles({t.localEulerAngles().x, t.localEulerAngles().y, originalAngle});
}

void BaseSimpleEffects2D::ShakeStep() {
  // A look only: the visual stream, so shaking never changes a run.
  const float d = engine::Random::Visual().value() * 0.02f - 0.01f;
  engine::Transform& t = *transform();
  // x and y share one offset of at most 0.01, so the sprite shakes along a diagonal around its
  // saved position.
  t.SetPosition({originalPos.x + d, originalPos.y + d, t.position().z});
}

}  // namespace base
