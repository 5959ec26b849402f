/*
 * Turns the cooldown's shot into a timed routine: one second of charging particles, a flash with
 * sound, half a second more, then the base class's aimed shot. The moving flag, which the path
 * routine and Move keep, is tested before the start and after each wait.
 */
#include "game/enemies/kinds/MainEnemy_Charger.h"

#include "base/audio/SoundManager.h"
#include "engine/data/FieldVisitor.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigParticles.h"
#include "game/enemies/kinds/KindClass.h"
#include "game/flow/LevelHub.h"
#include "game/flow/ParticlesLogic.h"

namespace game {

void MainEnemy_Charger::Fields(engine::FieldVisitor& v) {
  MainEnemy::Fields(v);
  v("chargingParticles", chargingParticles);
}

void MainEnemy_Charger::ResetEnemy() {
  MainEnemy::ResetEnemy();
  // A reset can arrive in the middle of a charge, before the routine has switched the particles
  // off.
  if (chargingParticles) chargingParticles->SetActive(false);
}

void MainEnemy_Charger::Shoot() {
  if (!moving) StartRoutine(ShootBullets());
}

engine::Routine MainEnemy_Charger::ShootBullets() {
  if (chargingParticles) chargingParticles->SetActive(true);
  co_await engine::Wait(1.0f);
  if (chargingParticles) chargingParticles->SetActive(false);
  if (moving) co_return;

  LevelHub* hub = LevelHub::Instance();
  if (base::SoundManager::Instance())
    base::SoundManager::Instance()->PlaySound(&hub->configAudio->enemyLaserCharged);
  hub->particlesLogic->ShowParticles(hub->configParticles->enemyLaserCharged, BarrelPosition(),
                                     color1, color2);
  co_await engine::Wait(0.5f);
  // Tested again because the path may have moved on during the half second. The shot below names
  // the base class, since a plain Shoot would begin another charge.
  if (moving) co_return;
  // The beam goes where the ship is now, not where it was when the charge began.
  MainEnemy::Shoot();
}

ENEMY_KIND_CLASS(MainEnemy_Charger)

}  // namespace game
