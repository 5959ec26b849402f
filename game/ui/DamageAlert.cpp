/*
 * Drives the hit overlay's alpha towards a target that is worked out afresh while the game runs.
 * TakeDamage sets the alpha to 1 and switches the object on; FixedUpdate then moves it towards
 * TargetAlpha and switches the object off at zero, so an idle alert stays off until the next hit.
 */
#include "game/ui/DamageAlert.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/stages/StageBase.h"

namespace game {

namespace {
// The steady warning while the ship is one hit from the end.
constexpr float kLastHealthAlpha = 0.5f;
}  // namespace

void DamageAlert::Fields(engine::FieldVisitor& v) { v("canvasGroup", canvasGroup); }

void DamageAlert::Awake() {
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

float DamageAlert::alpha() const { return canvasGroup ? canvasGroup->alpha : 0.0f; }

void DamageAlert::SetAlpha(float a) {
  if (canvasGroup) canvasGroup->alpha = a;
}

float DamageAlert::TargetAlpha() {
  const LevelHub* hub = LevelHub::Instance();
  const StageBase* stage = hub->CurrentStage();
  const MatchData* match = hub->MatchData();
  if (!stage || stage->stageType != StageType::MAIN || !match || match->ship_health != 1)
    return 0.0f;
  return kLastHealthAlpha;
}

void DamageAlert::FixedUpdate() {
  // A pause freezes the fade where it is.
  if (LevelLogic::IsPaused()) return;
  const float target = TargetAlpha();
  float a = alpha();
  if (a != target) {
    // One alpha unit per second of game time.
    const float step = engine::Time::fixedDeltaTime();
    // The last step lands exactly on the target, which the equality tests here rely on. From 1 to
    // 0.5 takes half a second.
    a = std::fabs(target - a) <= step ? target : a + (target > a ? step : -step);
    SetAlpha(a);
  }
  if (target == 0.0f && a == 0.0f) gameObject()->SetActive(false);
}

void DamageAlert::TakeDamage() {
  SetAlpha(1.0f);
  gameObject()->SetActive(true);
}

void DamageAlert::ResetDamage() {
  SetAlpha(0.0f);
  gameObject()->SetActive(false);
}

}  // namespace game
