/*
 * Spins while the game is unpaused, sends hits through the shared friendly-only rule, and turns
 * its own end into the end of the stage. Kill runs the base cleanup first, then the sound, then
 * the stage change.
 */
#include "game/enemies/kinds/MainEnemy_Rune.h"

#include "base/audio/SoundManager.h"
#include "game/config/ConfigAudio.h"
#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"
#include "game/flow/LevelHub.h"
#include "game/main/MainStage.h"

namespace game {

void MainEnemy_Rune::FixedUpdate() {
  MainEnemy::FixedUpdate();
  if (!kinds::GamePaused()) kinds::Spin(gameObject(), ScaledFixedDelta() * 60.0f);
}

void MainEnemy_Rune::Shoot() {}

bool MainEnemy_Rune::TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) {
  return kinds::FriendlyOnlyHit(*this, damage, contact, source);
}

void MainEnemy_Rune::Kill() {
  // Read before the base Kill, so ending the stage does not depend on what that call leaves in
  // mainStage.
  MainStage* stage = mainStage;
  MainEnemy::Kill();
  LevelHub* hub = LevelHub::Instance();
  if (base::SoundManager::Instance())
    base::SoundManager::Instance()->PlaySound(&hub->configAudio->enemyDestroyRune);
  // Shot down or flown away, the rune ends the stage and the run moves on.
  if (stage) stage->ForceEndStage(false);
}

ENEMY_KIND_CLASS(MainEnemy_Rune)

}  // namespace game
