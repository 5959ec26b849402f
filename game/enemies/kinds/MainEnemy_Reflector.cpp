/*
 * Runs a shield timer in FixedUpdate and lets TakeDamage choose its rules by whether the shield
 * piece is active. With the shield down, hits go to MainEnemy; with it up, the base is bypassed
 * and the bullet's type decides between a rebound, plain absorption and no reaction. Only one of
 * the two timers runs at a time, and both stand still while the game is paused.
 */
#include "game/enemies/kinds/MainEnemy_Reflector.h"

#include <algorithm>

#include "engine/data/FieldVisitor.h"
#include "game/config/MainParams.h"
#include "game/enemies/EnemyPiece.h"
#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"
#include "game/main/MainBullet.h"

namespace game {

void MainEnemy_Reflector::Fields(engine::FieldVisitor& v) {
  MainEnemy::Fields(v);
  v("shieldPiece", shieldPiece);
}

void MainEnemy_Reflector::ResetEnemy() {
  MainEnemy::ResetEnemy();
  // Both timers at zero mean a reset reflector starts exposed and must wait a full cooldown before
  // its first shield.
  shieldCooldown = 0.0f;
  shieldDuration = 0.0f;
  if (shieldPiece) shieldPiece->gameObject()->SetActive(false);
}

void MainEnemy_Reflector::FixedUpdate() {
  MainEnemy::FixedUpdate();
  if (kinds::GamePaused()) return;
  const float dt = ScaledFixedDelta();
  if (shieldDuration > 0.0f) {
    shieldDuration -= dt;
    if (shieldPiece) shieldPiece->gameObject()->SetActive(true);
    // Returning here keeps the cooldown from counting while the shield is up. With a duration of 2
    // s and steps of 0.5 s, four steps hold the shield; the fifth lowers it and starts the
    // cooldown.
    return;
  }
  if (shieldPiece) shieldPiece->gameObject()->SetActive(false);
  shieldCooldown += dt;
  const MainParams& params = kinds::Params();
  if (shieldCooldown >= static_cast<float>(params.enemy_reflector_shieldCooldown)) {
    shieldCooldown = 0.0f;
    // The shield piece itself is switched on by the next unpaused step, so hits before then still
    // do damage.
    shieldDuration = static_cast<float>(params.enemy_reflector_shieldDuration);
  }
}

bool MainEnemy_Reflector::ShieldUp() const {
  return shieldPiece && shieldPiece->gameObject()->activeSelf();
}

bool MainEnemy_Reflector::IsStillAlive() {
  // Null entries are skipped, and a list with no living piece besides the shield counts as dead.
  return std::any_of(pieces.begin(), pieces.end(),
                     [this](const EnemyPiece* p) { return p && p != shieldPiece && p->IsAlive(); });
}

bool MainEnemy_Reflector::TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) {
  // The test ignores which piece was touched: a raised shield covers them all.
  if (!ShieldUp()) return MainEnemy::TakeDamage(damage, contact, source);
  MainBullet* bullet = kinds::BulletOf(source);
  if (!bullet) return false;
  switch (bullet->type) {
    case MainBulletType::FRIENDLY_BULLET:
    case MainBulletType::SHIP1:
    case MainBulletType::SHIP2:
    case MainBulletType::LASER1:
    case MainBulletType::LASER2: {
      const bool laser =
          bullet->type == MainBulletType::LASER1 || bullet->type == MainBulletType::LASER2;
      // A beam has no single point of impact: it bounces off the shield itself.
      glm::vec2 at = bullet->Position();
      if (laser) {
        const glm::vec3 p = shieldPiece->transform()->position();
        at = {p.x, p.y};
      }
      kinds::Fire(at, -bullet->direction, gameObject(), MainBulletType::ENEMY_BULLET_SMALL, false);
      bullet->ShowReflectEffect(at);
      // Spent, so the double hit rune cannot carry it on through the shield.
      bullet->hitCount = 2;
      return true;
    }
    case MainBulletType::FRIENDLY_BULLET_SMALL:
      // Small friendly bullets are absorbed without a rebound.
      return true;
    default:
      return false;
  }
}

ENEMY_KIND_CLASS(MainEnemy_Reflector)

}  // namespace game
