/*
 * Links portals in pairs at reset and answers a ship bullet's hit on one by firing a new bullet
 * from its partner. The link is stored on both sides, and TakeDamage relies on the two agreeing
 * before it passes anything on. Hits never reach the base TakeDamage, so bullets cost a portal no
 * health.
 */
#include "game/enemies/kinds/MainEnemy_Portal.h"

#include "engine/core/Objects.h"
#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"
#include "game/main/MainBullet.h"

namespace game {

void MainEnemy_Portal::ResetEnemy() {
  MainEnemy::ResetEnemy();
  otherPortal = nullptr;
  // The first other portal without a partner is taken; if there is none, this one stays unlinked
  // and its hits return false until a later portal picks it.
  for (MainEnemy_Portal* portal : engine::FindObjectsOfType<MainEnemy_Portal>()) {
    if (portal == this || portal->otherPortal) continue;
    otherPortal = portal;
    portal->otherPortal = this;
    break;
  }
}

void MainEnemy_Portal::FixedUpdate() {
  MainEnemy::FixedUpdate();
  if (!kinds::GamePaused()) kinds::Spin(gameObject(), ScaledFixedDelta() * 60.0f);
}

void MainEnemy_Portal::Shoot() {}

bool MainEnemy_Portal::TakeDamage(int /*damage*/, EnemyPiece* /*contact*/,
                                  engine::GameObject* source) {
  // A partner that has left play, or has been paired anew since, no longer leads anywhere.
  MainEnemy_Portal* exit = otherPortal;
  if (!exit || exit->otherPortal != this || !exit->gameObject()->activeInHierarchy()) return false;
  const MainBullet* bullet = kinds::BulletOf(source);
  if (!bullet || !MainBullet::IsShip(bullet->type)) return false;
  // The exit becomes the new bullet's parent, while type and direction carry over from the
  // incoming one.
  kinds::Fire(exit->BarrelPosition(), bullet->direction, exit->gameObject(), bullet->type, false);
  return true;
}

ENEMY_KIND_CLASS(MainEnemy_Portal)

}  // namespace game
