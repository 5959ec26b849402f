/*
 * Gives an enemy piece its look and sound: the sprite follows from health against maxHealth, and
 * the hit and destroy effects pick a particle template and a sound and pass both to one helper.
 * Colours, enemy type and stage come from the parent enemy. Nothing here changes health, so
 * whoever does must call UpdateSprite afterwards for the picture to match.
 */
#include "game/enemies/EnemyPiece.h"

#include "base/audio/SoundManager.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigParticles.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/LevelHub.h"
#include "game/flow/ParticlesLogic.h"
#include "game/stages/StageBase.h"

namespace game {

namespace {

void ShowPieceEffect(EnemyPiece& piece, engine::GameObject* particleTemplate,
                     base::BaseAudioElement* sound) {
  LevelHub* hub = LevelHub::Instance();
  EnemyBase* enemy = piece.parentEnemy;
  // Without a parent there are neither colours nor a stage to go by, so the piece shows and plays
  // nothing.
  if (!enemy) return;
  if (particleTemplate) {
    const glm::vec3 p = piece.transform()->position();
    hub->particlesLogic->ShowParticles(particleTemplate, {p.x, p.y}, enemy->color1, enemy->color2);
  }
  const bool onMainStage = enemy->parentStage && enemy->parentStage->stageType == StageType::MAIN;
  if (onMainStage && sound && base::SoundManager::Instance())
    base::SoundManager::Instance()->PlaySound(sound);
}

}  // namespace

void EnemyPiece::Fields(engine::FieldVisitor& v) {
  v("parentEnemy", parentEnemy);
  v("spriteRenderer", spriteRenderer);
  v("healthySprite", healthySprite);
  v("damagedSprite", damagedSprite);
  v("veryDamagedSprite", veryDamagedSprite);
  v("health", health);
  v("maxHealth", maxHealth);
}

// A piece that is switched off counts as dead even with health left.
bool EnemyPiece::IsAlive() const { return gameObject()->activeSelf() && health > 0; }

void EnemyPiece::UpdateSprite() {
  if (!spriteRenderer) return;
  // With maxHealth 3, health 3 is healthy, 2 is damaged (2 > 1.5) and 1 very damaged. With
  // maxHealth 2 the middle sprite never shows, as 1 > 1.0 is false.
  if (health >= maxHealth)
    spriteRenderer->sprite = healthySprite;
  else if (static_cast<float>(health) > static_cast<float>(maxHealth) * 0.5f)
    spriteRenderer->sprite = damagedSprite;
  else
    spriteRenderer->sprite = veryDamagedSprite;
}

void EnemyPiece::ShowDestroyEffect() {
  LevelHub* hub = LevelHub::Instance();
  // The type is read below, before the helper makes its own check, so the parent must be tested
  // here as well.
  if (!parentEnemy) return;
  const ConfigParticles& effects = *hub->configParticles;
  engine::GameObject* particles = effects.destroy;
  if (parentEnemy->type == EnemyType::MAIN_RUNE)
    particles = effects.runeDestroy;
  else if (parentEnemy->type == EnemyType::MAIN_BOSS)
    particles = effects.bossDestroy;
  ShowPieceEffect(*this, particles, &hub->configAudio->enemyDestroy);
}

void EnemyPiece::ShowHitEffect() {
  LevelHub* hub = LevelHub::Instance();
  ShowPieceEffect(*this, hub->configParticles->hit, &hub->configAudio->enemyHit);
}

}  // namespace game
