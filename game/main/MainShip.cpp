/*
 * Shows and hides the ship's shield and charge effects and starts or stops their sounds with them.
 * MainStage calls in on every update while the stage runs, so the active state of the effect
 * objects serves as the memory of what already shows, and a start sound plays only on a change.
 */
#include "game/main/MainShip.h"

#include "base/audio/SoundManager.h"
#include "base/utilities/BaseUtility.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigAudio.h"
#include "game/flow/LevelHub.h"

namespace game {

namespace {

// Play and Stop both get the element's address inside the hub's config, so a stop names the same
// object as the start.
base::BaseAudioElement* Sound(base::BaseAudioElement ConfigAudio::*field) {
  return &((*LevelHub::Instance()->configAudio).*field);
}

void Play(base::BaseAudioElement ConfigAudio::*field) {
  base::SoundManager::Instance()->PlaySound(Sound(field));
}

void Stop(base::BaseAudioElement ConfigAudio::*field) {
  base::SoundManager::Instance()->StopSound(Sound(field));
}

bool IsOn(const engine::GameObject* object) { return object && object->activeSelf(); }

}  // namespace

void MainShip::Fields(engine::FieldVisitor& v) {
  ShipBase::Fields(v);
  v("barrel", barrel);
  v("charging1VFX", charging1VFX);
  v("charging2VFX", charging2VFX);
  v("shield", shield);
  v("extraShield", extraShield);
  v("shieldSpriteRenderer", shieldSpriteRenderer);
  v("shieldCue", shieldCue);
}

// A half-full shield, percent 0.5, gives an alpha of 0.65. The alpha follows each call, while the
// sound starts only when the shield object was off.
void MainShip::ShowShieldEffect(float percent) {
  // A weak shield still shows: the alpha never drops below 0.3.
  if (shieldSpriteRenderer) shieldSpriteRenderer->color.a = percent * 0.7f + 0.3f;
  if (shield && !shield->activeSelf()) {
    shield->SetActive(true);
    Play(&ConfigAudio::shipShield);
  }
}

void MainShip::HideShieldEffect() {
  Stop(&ConfigAudio::shipShield);
  base::BaseUtility::SetActive(shield, false);
}

void MainShip::ShowChargingEffect(bool charged) {
  if (charged) {
    // Reaching full charge only swaps the glow; shipCharge is neither restarted nor stopped before
    // HideChargingEffect.
    if (IsOn(charging2VFX)) return;
    base::BaseUtility::SetActive(charging1VFX, false);
    base::BaseUtility::SetActive(charging2VFX, true);
    return;
  }
  if (IsOn(charging1VFX)) return;
  base::BaseUtility::SetActive(charging1VFX, true);
  base::BaseUtility::SetActive(charging2VFX, false);
  Play(&ConfigAudio::shipCharge);
}

void MainShip::HideChargingEffect() {
  base::BaseUtility::SetActive(charging1VFX, false);
  base::BaseUtility::SetActive(charging2VFX, false);
  Stop(&ConfigAudio::shipCharge);
}

}  // namespace game
