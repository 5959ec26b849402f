/*
 * Flies a bullet and settles what its contacts do. BulletsLogic resets it, then sets its velocity;
 * FixedUpdate adds the teleporter's hops and pools a bullet that has left the screen. Trigger
 * contacts go to CheckCollision, which tries the shield first, then splits by side: friendly shots
 * look for enemies, the others for props and the ship. A consumed bullet sets madeDamage before it
 * goes back to the pool, and ignores contacts until ResetBullet clears the flag for the next shot.
 */
#include "game/main/MainBullet.h"

#include <algorithm>
#include <cmath>

#include "base/audio/SoundManager.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigParticles.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/flow/ParticlesLogic.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainShip.h"
#include "game/main/MainStage.h"

namespace game {

namespace {

constexpr float kRadToDeg = 1.0f / 0.017453292f;
// The teleporter's shot hops towards the ship this often, by this much, while it is far enough.
constexpr float kWarpInterval = 0.75f;
constexpr float kWarpStep = 1.0f;
constexpr float kWarpMinDistance = 2.5f;
// The second shot of a double reflection trails the first.
constexpr float kDoubleReflectSpeed = 0.8f;

engine::GameObject* MainShipObject(const MainStage* stage) {
  if (!stage) return nullptr;
  if (stage->mainShip) return stage->mainShip->gameObject();
  return stage->ship ? stage->ship->gameObject() : nullptr;
}

// The piece a collider belongs to: on its own object or the nearest ancestor that has one.
EnemyPiece* PieceOf(const engine::Collider2D* collider) {
  return collider->gameObject()->GetComponentInParent<EnemyPiece>(true);
}

// Passes the bullet's colour as both ends of the random blend, which gives particles of one
// colour. A null sound member plays the effect silently, as for discarded bullets.
void ShowEffect(engine::GameObject* ConfigParticles::*particles,
                base::BaseAudioElement ConfigAudio::*sound, glm::vec2 pos, glm::vec4 color) {
  LevelHub* hub = LevelHub::Instance();
  hub->particlesLogic->ShowParticles((*hub->configParticles).*particles, pos, color, color);
  if (sound) base::SoundManager::Instance()->PlaySound(&((*hub->configAudio).*sound));
}

}  // namespace

void MainBullet::Fields(engine::FieldVisitor& v) {
  v("rigidBody", rigidBody);
  // "type" names the component in scene data, so the bullet's type goes by another name.
  v("bulletType", type);
  v("bulletColor", bulletColor);
  v("trailRenderer", trailRenderer);
}

// Clears what one flight leaves behind. Per-flight state added to the class must be reset here
// too, or a pooled bullet carries it into its next shot.
void MainBullet::ResetBullet() {
  madeDamage = false;
  warpCooldown = 0.0f;
  hitCount = 0;
  damagedEnemies.clear();
  speedModifier = 1.0f;
  if (trailRenderer) trailRenderer->Clear();
}

void MainBullet::SetVelocity(float spd, glm::vec2 dir) {
  speed = spd;
  const float length = glm::length(dir);
  // A direction too short to normalise becomes zero instead of being divided by almost nothing.
  direction = length > 1e-5f ? dir / length : glm::vec2(0.0f);
  if (rigidBody)
    rigidBody->velocity = dir * spd * LevelHub::Instance()->SpeedFactor() * speedModifier;
  LookAtDirection();
}

void MainBullet::SetSpeedModifier(float m) {
  // speed holds the plain value without any factor, so modifiers replace each other and don't add
  // up: at speed 10, a modifier of 0.5 and then 1 gives 5 and then 10 again, times the run's speed
  // factor, which is read afresh here.
  speedModifier = m;
  SetVelocity(speed, direction);
}

void MainBullet::FixedUpdate() {
  if (LevelLogic::IsPaused()) return;
  LevelHub* hub = LevelHub::Instance();
  if (type == MainBulletType::TELEPORTER) {
    // The timer runs with the same factors as the flight, so a slowed bullet also hops less often.
    warpCooldown +=
        engine::Time::fixedDeltaTime() * LevelHub::Instance()->SpeedFactor() * speedModifier;
    if (warpCooldown > kWarpInterval) {
      if (engine::GameObject* ship = MainShipObject(LevelHub::Instance()->MainStage())) {
        const glm::vec3 here = transform()->position();
        const glm::vec3 there = ship->transform().position();
        const glm::vec2 towards(there.x - here.x, there.y - here.y);
        const float distance = glm::length(towards);
        // From 3 units away a hop leaves 2, and no further hop follows while the distance stays at
        // 2.5 or less. The timer is not reset in that case, so the bullet hops in the first step
        // that finds it far enough again. The hop moves the position only; the direction of flight
        // stays.
        if (distance > kWarpMinDistance) {
          const glm::vec2 hop = towards / distance * kWarpStep;
          transform()->SetPosition({here.x + hop.x, here.y + hop.y, here.z});
          warpCooldown = 0.0f;
        }
      }
    }
  }
  if (hub->configUI->IsOutsideScreen(transform()->position())) PoolBullet();
}

void MainBullet::LookAtDirection() {
  // An unrotated bullet points up, hence the 90 degrees: direction (0, 1) gives 0, (1, 0) gives
  // -90 and (-1, 0) gives 90.
  const float angle = std::atan2(direction.y, direction.x) * kRadToDeg - 90.0f;
  glm::vec3 euler = transform()->localEulerAngles();
  euler.z = std::fmod(angle, 360.0f);
  transform()->SetLocalEulerAngles(euler);
}

void MainBullet::OnTriggerEnter2D(engine::Collider2D* other) { CheckCollision(other, Position()); }

void MainBullet::PoolBullet() { LevelHub::Instance()->bulletsLogic->PoolBullet(this); }

// Relies on the numbers of MainBulletType: 4 to 9 are the friendly types, and IsShip takes 6 to 9
// of them. Reordering the enum means changing both ranges.
bool MainBullet::IsFriendly(MainBulletType t) {
  const int v = static_cast<int>(t);
  return v >= 4 && v <= 9;
}

bool MainBullet::IsShip(MainBulletType t) {
  const int v = static_cast<int>(t);
  return v >= 6 && v <= 9;
}

bool MainBullet::IsBounce(MainBulletType t) {
  switch (t) {
    case MainBulletType::ENEMY_BULLET:
    case MainBulletType::CHARGER:
    case MainBulletType::FRIENDLY_BULLET:
    case MainBulletType::SHIP1:
    case MainBulletType::SHIP2:
    case MainBulletType::LASER1:
    case MainBulletType::LASER2:
      return true;
    default:
      return false;
  }
}

bool MainBullet::CausesEffect(MainBulletType t) {
  return t == MainBulletType::FRIENDLY_BULLET || IsShip(t);
}

bool MainBullet::IsFriendlyBullet() const { return IsFriendly(type); }
bool MainBullet::IsShipBullet() const { return IsShip(type); }
bool MainBullet::IsBounceBullet() const { return IsBounce(type); }
bool MainBullet::CauseEffectBullet() const { return CausesEffect(type); }

bool MainBullet::CheckCollision(engine::Collider2D* collider, glm::vec2 pos) {
  MainStage* stage = LevelHub::Instance()->MainStage();
  if (madeDamage || !collider || !stage || !stage->stageStarted()) return false;
  LevelHub* hub = LevelHub::Instance();
  game::MatchData* match = hub->MatchData();

  if (collider->CompareTag("Shield")) {
    engine::GameObject* ship = MainShipObject(stage);
    // The ship's own shots pass out through its shield. Reflected shots get the ship as their
    // parent too, so they don't hit the shield they start from.
    if (parentObject && parentObject == ship) return false;
    if (IsBounceBullet()) {
      // The shot goes straight back the way it came, not mirrored at the shield's surface, and as
      // a FRIENDLY_BULLET with that type's damage and speed, whatever was caught. This bullet is
      // not yet in the pool, so Shoot cannot hand it out as the reflection.
      hub->bulletsLogic->Shoot(pos, -direction, ship, MainBulletType::FRIENDLY_BULLET, false);
      if (match && match->rune_doubleReflect) {
        if (MainBullet* second = hub->bulletsLogic->Shoot(pos, -direction, ship,
                                                          MainBulletType::FRIENDLY_BULLET, false))
          second->SetVelocity(second->speed * kDoubleReflectSpeed, second->direction);
      }
      ShowReflectEffect(pos);
    } else {
      ShowAbsorbEffect(pos);
    }
    // Granted for reflected and absorbed shots alike.
    if (match && match->rune_absorbAmmo)
      match->ship_ammo += hub->configLevel->runeParams.absorbAmmo_percent;
    // Set before pooling, so that another contact still arriving for this bullet is ignored.
    madeDamage = true;
    PoolBullet();
    return true;
  }

  if (IsFriendlyBullet()) {
    if (!collider->CompareTag("Enemy")) return false;
    EnemyPiece* piece = PieceOf(collider);
    EnemyBase* enemy = piece ? piece->parentEnemy : nullptr;
    if (!enemy || enemy->gameObject() == parentObject) return false;
    // An enemy can have several pieces with colliders; one that the bullet has already gone
    // through must not be hurt again by its next piece.
    if (std::find(damagedEnemies.begin(), damagedEnemies.end(), enemy) != damagedEnemies.end())
      return false;
    // When the enemy refuses the damage, the bullet is not used up and flies on.
    if (!enemy->TakeDamage(damage, piece, gameObject())) return false;
    // The double hit rune lets a heavy friendly shot through its first ordinary enemy.
    if (CauseEffectBullet() && !enemy->enemyData.isProp && match && match->rune_doubleHit &&
        hitCount == 0) {
      // With the rune, the first enemy is damaged and remembered, and false tells the caller that
      // the bullet lives on. The next enemy finds hitCount at 1 and consumes it. A prop consumes
      // it at once.
      hitCount = 1;
      damagedEnemies.push_back(enemy);
      return false;
    }
    madeDamage = true;
    PoolBullet();
    return true;
  }

  // Enemy shots pass through enemies; only props and the ship stop them.
  if (collider->CompareTag("Enemy")) {
    EnemyPiece* piece = PieceOf(collider);
    EnemyBase* enemy = piece ? piece->parentEnemy : nullptr;
    if (enemy && enemy->enemyData.isProp && enemy->gameObject() != parentObject &&
        enemy->TakeDamage(damage, piece, gameObject())) {
      madeDamage = true;
      PoolBullet();
      return true;
    }
    return false;
  }
  if (collider->CompareTag("Ship")) {
    MainShip* ship = collider->gameObject()->GetComponentInParent<MainShip>(true);
    if (!ship || ship->gameObject() == parentObject) return false;
    // While the shield is up, the hull ignores the shot and leaves it to the shield's own contact.
    if (ship->shield && ship->shield->activeSelf()) return false;
    stage->TakeDamage(damage);
    madeDamage = true;
    PoolBullet();
    return true;
  }
  return false;
}

void MainBullet::ShowReflectEffect(glm::vec2 pos) {
  ShowEffect(&ConfigParticles::bulletReflect, &ConfigAudio::shipShieldReflect, pos, bulletColor);
}

void MainBullet::ShowBounceEffect(glm::vec2 pos) {
  ShowEffect(&ConfigParticles::bulletReflect, &ConfigAudio::enemyBounce, pos, bulletColor);
}

void MainBullet::ShowAbsorbEffect(glm::vec2 pos) {
  ShowEffect(&ConfigParticles::bulletAbsorb, &ConfigAudio::shipShieldAbsorb, pos, bulletColor);
}

void MainBullet::ShowDiscardEffect(glm::vec2 pos) {
  ShowEffect(&ConfigParticles::bulletAbsorb, nullptr, pos, bulletColor);
}

glm::vec2 MainBullet::Position() const {
  const glm::vec3 p = transform()->position();
  return {p.x, p.y};
}

}  // namespace game
