/*
 * Changes the speed of whatever enters its trigger and restores it to 1 on exit, with the factor
 * and direction supplied by the derived fields. It never shoots, and TakeDamage refuses each hit.
 */
#include "game/enemies/kinds/MainEnemy_Field.h"

#include "engine/physics/Collider2D.h"
#include "game/main/MainBullet.h"

namespace game {

void MainEnemy_Field::Shoot() {}

bool MainEnemy_Field::TakeDamage(int /*damage*/, EnemyPiece* /*contact*/,
                                 engine::GameObject* /*source*/) {
  return false;
}

void MainEnemy_Field::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  // Enemies are touched through their pieces' colliders, below the enemy itself.
  if (MainEnemy* enemy = other->GetComponentInParent<MainEnemy>()) {
    // The factor is assigned, not multiplied, so overlapping fields do not add up: the last one
    // entered counts.
    if (enemy != this) enemy->speedModifier = Modifier();
    return;
  }
  if (MainBullet* bullet = other->GetComponent<MainBullet>()) {
    const float m = Modifier();
    // With a factor of 0.5, a bullet going the field's way gets 0.5 and others get 2. The factor
    // must not be zero.
    bullet->SetSpeedModifier(FliesWith(bullet->direction) ? m : 1.0f / m);
  }
}

void MainEnemy_Field::OnTriggerExit2D(engine::Collider2D* other) {
  if (!other) return;
  if (MainEnemy* enemy = other->GetComponentInParent<MainEnemy>()) {
    if (enemy != this) enemy->speedModifier = 1.0f;
    return;
  }
  if (MainBullet* bullet = other->GetComponent<MainBullet>()) bullet->SetSpeedModifier(1.0f);
}

}  // namespace game
