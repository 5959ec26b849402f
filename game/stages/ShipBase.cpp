/*
 * Gives a ship its damage sprites, its effects with sounds, and a gentle glide. Each fixed step
 * outside a pause moves two random-paced waves and the bank angle rotZ, then turns them into the
 * local pose of the piece. The bank follows the stage's pressed flags, with the stage choosing the
 * direction for each ship. The effect methods share ShowEffect and differ only in template,
 * colours and sound.
 */
#include "game/stages/ShipBase.h"

#include <cmath>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "base/audio/SoundManager.h"
#include "base/effects/BaseSimpleEffects2D.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigParticles.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/ParticlesLogic.h"
#include "game/stages/StageBase.h"

namespace game {

namespace {

// The glide's shape: sway and bob amplitudes and the bank's reach and speed.
constexpr float kBankDegrees = 20.0f;
// At speed factor 1 a full lean from upright takes 0.1 s, and a swing from one side to the other
// 0.2 s.
constexpr float kBankSpeed = 200.0f;  // degrees per second
constexpr float kSwayTurn = 15.0f;    // degrees about the vertical axis
constexpr float kSwayMove = 0.15f;
constexpr float kBobMove = 0.3f;
constexpr float kBobTurn = 3.0f;  // degrees about the depth axis
constexpr float kBobScale = 0.06f;

// One phase running between -1 and 1 at a random pace; towardsMinus says which way it goes.
void StepWave(float& wave, bool& towardsMinus, float step) {
  // The direction turns only after the limit is passed, so a wave can overshoot by up to one step:
  // from -0.99 a step of 0.02 gives -1.01, and the next call goes up again.
  if (towardsMinus) {
    wave -= step;
    if (wave < -1.0f) towardsMinus = false;
  } else {
    wave += step;
    if (wave > 1.0f) towardsMinus = true;
  }
}

}  // namespace

void ShipBase::Fields(engine::FieldVisitor& v) {
  v("stage", stage);
  v("piece", piece);
  v("spriteRenderer", spriteRenderer);
  v("healthySprite", healthySprite);
  v("damagedSprite", damagedSprite);
  v("veryDamagedSprite", veryDamagedSprite);
  v("hitColor1", hitColor1);
  v("hitColor2", hitColor2);
  v("coinColor1", coinColor1);
  v("coinColor2", coinColor2);
  v("healColor1", healColor1);
  v("healColor2", healColor2);
  v("simpleEffect", simpleEffect);
  v("trailParticles1", trailParticles1);
  v("glideWave", glideWave);
  v("glideWaveLeft", glideWaveLeft);
  v("rotZ", rotZ);
  v("tiltWave", tiltWave);
  v("tiltWaveUp", tiltWaveUp);
}

void ShipBase::UpdateSprite() {
  const MatchData* match = LevelHub::Instance()->MatchData();
  if (!spriteRenderer || !match) return;
  // Health 3 or more looks healthy and 2 damaged; 1, 0 and anything lower share the last sprite.
  const int h = match->ship_health;
  if (h >= 3)
    spriteRenderer->sprite = healthySprite;
  else if (h == 2)
    spriteRenderer->sprite = damagedSprite;
  else
    spriteRenderer->sprite = veryDamagedSprite;
}

// Template and sound are each optional: without one, the other still plays.
void ShipBase::ShowEffect(engine::GameObject* particleTemplate, glm::vec4 c1, glm::vec4 c2,
                          base::BaseAudioElement* sound) {
  if (particleTemplate) {
    const glm::vec3 p = transform()->position();
    LevelHub::Instance()->particlesLogic->ShowParticles(particleTemplate, glm::vec2(p.x, p.y), c1,
                                                        c2);
  }
  if (sound) base::SoundManager::Instance()->PlaySound(sound);
}

void ShipBase::ShowDestroyEffect() {
  LevelHub* hub = LevelHub::Instance();
  ShowEffect(hub->configParticles->destroy, hitColor1, hitColor2, &hub->configAudio->shipDestroy);
}

void ShipBase::ShowHitEffect() {
  LevelHub* hub = LevelHub::Instance();
  ShowEffect(hub->configParticles->hit, hitColor1, hitColor2, &hub->configAudio->shipHit);
}

void ShipBase::ShowLoseCoinsEffect() {
  LevelHub* hub = LevelHub::Instance();
  ShowEffect(hub->configParticles->shipLoseCoins, coinColor1, coinColor2,
             &hub->configAudio->shipLoseCoins);
}

void ShipBase::ShowGainCoinsEffect() {
  LevelHub* hub = LevelHub::Instance();
  ShowEffect(hub->configParticles->shipGainCoins, coinColor1, coinColor2,
             &hub->configAudio->shipGainCoins);
}

void ShipBase::ShowHealEffect() {
  LevelHub* hub = LevelHub::Instance();
  ShowEffect(hub->configParticles->shipHeal, healColor1, healColor2, &hub->configAudio->shipHeal);
}

void ShipBase::StartFlashEffect() {
  if (!simpleEffect) return;
  simpleEffect->StartEffect(base::BaseSimpleEffects2D::EffectType::flash, 2,
                            LevelHub::Instance()->configLevel->game_invincibleTime * 0.5f, nullptr);
}

void ShipBase::StopFlashEffect() {
  if (simpleEffect) simpleEffect->Stop();
}

void ShipBase::FixedUpdate() {
  // While paused the waves and the bank stand still, so the ship keeps its pose and resumes from
  // it.
  if (!LevelLogic::IsPaused()) UpdateGlide();
}

float ShipBase::BankTarget() const {
  if (!stage || !stage->stageData) return 0.0f;
  const bool left = stage->stageData->leftPressed;
  const bool right = stage->stageData->rightPressed;
  // Neither side or both sides pressed means upright.
  if (left == right) return 0.0f;
  // Right gives -1 and left 1, which a stage's direction of -1 swaps. The caller scales the result
  // to degrees.
  return (right ? -1.0f : 1.0f) * stage->BankDirection(*this);
}

void ShipBase::UpdateGlide() {
  LevelHub* hub = LevelHub::Instance();
  // Before the first run record the ship glides at the normal pace.
  const float dt = engine::Time::fixedDeltaTime() * hub->SpeedFactor();

  // Looks only: the glide draws from the visual stream so it never changes a run.
  engine::RandomStream& random = engine::Random::Visual();
  // Each wave takes its own draw, so the two drift apart and the glide does not settle into a
  // fixed loop.
  StepWave(tiltWave, tiltWaveUp, dt * random.value());
  StepWave(glideWave, glideWaveLeft, dt * random.value());

  if (stage && Banks()) {
    const float target = BankTarget() * kBankDegrees;
    // With dt 0.02 the bank may turn 4 degrees a step, so 0 to 20 takes five steps.
    const float maxStep = dt * kBankSpeed;
    const float gap = target - rotZ;
    // Landing on the target when it is less than a step away keeps the angle from swinging back
    // and forth around it.
    if (std::fabs(gap) < maxStep)
      rotZ = target;
    else
      rotZ += gap > 0.0f ? maxStep : -maxStep;
  }

  // The waves and the bank have already moved on by now, so they advance even without a piece.
  if (!piece) return;
  // Only the piece's local pose is written. The ship's own transform is left to code such as the
  // mirror stage, which places the ship with it.
  engine::Transform* t = &piece->transform();
  // The bank turns both axes: rotZ 20, glideWave 1 and tiltWave -1 give 35 degrees about the
  // vertical axis and 17 about the depth axis.
  t->SetLocalEulerAngles(glm::vec3(0.0f, rotZ + glideWave * kSwayTurn, rotZ + tiltWave * kBobTurn));
  t->SetLocalPosition(glm::vec3(glideWave * kSwayMove, tiltWave * kBobMove, 0.0f));
  // The size swings between about 0.94 and 1.06 along with the bob, and the z scale is kept.
  const float s = 1.0f + tiltWave * kBobScale;
  t->SetLocalScale(glm::vec3(s, s, t->localScale().z));
}

}  // namespace game
