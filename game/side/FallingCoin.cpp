/*
 * Moves a coin straight down in fixed steps scaled by the speed factor and kills it once it is
 * past the bottom margin; a pause holds it in place.
 */
#include "game/side/FallingCoin.h"

#include "engine/core/Time.h"
#include "game/config/ConfigUI.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"

namespace game {

void FallingCoin::FixedUpdate() {
  if (LevelLogic::IsPaused()) return;
  LevelHub* hub = LevelHub::Instance();
  const ConfigUI& ui = *hub->configUI;
  glm::vec3 p = transform()->position();
  if (p.y < ui.screenOutsideMinY - ui.screenMargin) {
    Kill();
    return;
  }
  p.y -= engine::Time::fixedDeltaTime() * hub->SpeedFactor() * FallSpeed();
  transform()->SetPosition(p);
}

}  // namespace game
