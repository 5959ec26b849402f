/*
 * Never fires unprompted and never passes a hit to the base TakeDamage, so bullets cost it no
 * health. A rebound carries the struck piece as its parent, which is how a later contact with that
 * piece is recognised and let through.
 */
#include "game/enemies/kinds/MainEnemy_Rubber.h"

#include "game/enemies/EnemyPiece.h"
#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"
#include "game/main/MainBullet.h"

namespace game {

void MainEnemy_Rubber::Shoot() {}

bool MainEnemy_Rubber::TakeDamage(int /*damage*/, EnemyPiece* contact, engine::GameObject* source) {
  MainBullet* bullet = kinds::BulletOf(source);
  if (!bullet) return true;
  // Its own rebound leaves through the piece that threw it.
  if (contact && bullet->parentObject == contact->gameObject()) return false;
  if (bullet->type == MainBulletType::ENEMY_BULLET || bullet->type == MainBulletType::CHARGER) {
    const glm::vec2 at = bullet->Position();
    const glm::vec2 d = bullet->direction;
    // Only x is negated: a flight of (0.6, -0.8) becomes (-0.6, -0.8), so vertical travel
    // continues.
    kinds::Fire(at, {-d.x, d.y}, contact ? contact->gameObject() : gameObject(),
                MainBulletType::ENEMY_BULLET_SMALL, false);
    bullet->ShowBounceEffect(at);
  }
  return true;
}

ENEMY_KIND_CLASS(MainEnemy_Rubber)

}  // namespace game
