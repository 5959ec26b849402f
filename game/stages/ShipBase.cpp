#include "game/stages/ShipBase.h"

#include "base/effects/BaseSimpleEffects2D.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/stages/StageBase.h"

namespace game {

void ShipBase::Fields(engine::FieldVisitor& v) {
  v("stage", stage);
  v("piece", piece);
  v("spriteRenderer", spriteRenderer);
  v("healthySprite", healthySprite);
  v("damagedSprite", damagedSprite);
  v("veryDamagedSprite", veryDamagedSprite);
  v("simpleEffect", simpleEffect);
  v("trailParticles1", trailParticles1);
}

void ShipBase::UpdateSprite() {
  LevelHub* hub = LevelHub::Instance();
  if (!spriteRenderer || !hub || !hub->levelLogic || !hub->levelLogic->matchData) return;
  const int h = hub->levelLogic->matchData->ship_health;
  if (h >= 3)
    spriteRenderer->sprite = healthySprite;
  else if (h == 2)
    spriteRenderer->sprite = damagedSprite;
  else
    spriteRenderer->sprite = veryDamagedSprite;
}

void ShipBase::StartFlashEffect() {
  LevelHub* hub = LevelHub::Instance();
  if (!simpleEffect || !hub || !hub->configLevel) return;
  simpleEffect->StartEffect(base::BaseSimpleEffects2D::EffectType::flash, 2,
                            hub->configLevel->game_invincibleTime * 0.5f, nullptr);
}

void ShipBase::StopFlashEffect() {
  if (simpleEffect) simpleEffect->Stop();
}

}  // namespace game
