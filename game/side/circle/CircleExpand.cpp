/*
 * Grows an expanding ring from a speck and turns it as it grows, both driven by scale_ alone. Init
 * must run before each use, since a reused ring still holds the scale it left with. From a scale
 * of 1.2 each step asks for the fade-out.
 */
#include "game/side/circle/CircleExpand.h"

#include "base/extensions/BaseExtensions.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/core/Time.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"

namespace game {

namespace {

constexpr float kStartScale = 0.01f;
constexpr float kLeaveScale = 1.2f;
constexpr float kTurnPerScale = 90.0f;  // degrees of turn per unit of growth

}  // namespace

void CircleExpand::Init() {
  scale_ = kStartScale;
  base::BaseExtensions::SetLocalScaleXY(*transform(), scale_, scale_);
}

void CircleExpand::FixedUpdate() {
  if (LevelLogic::IsPaused()) return;
  const LevelHub& hub = *LevelHub::Instance();
  scale_ += engine::Time::fixedDeltaTime() * hub.SpeedFactor() *
            hub.configLevel->circleParams.backgroundSpeed;
  base::BaseExtensions::SetLocalScaleXY(*transform(), scale_, scale_);
  // The angle follows from the scale and is not added up, so resetting the scale resets the turn:
  // 0.5 gives 45 degrees, 1.2 gives 108.
  base::BaseExtensions::SetLocalRotation(*transform(), 0.0f, 0.0f, scale_ * kTurnPerScale);
  // A leave already under way ignores the repeated call.
  if (scale_ >= kLeaveScale) base::BaseExtensionsUtilities::TransitionOut(gameObject(), false);
}

}  // namespace game
