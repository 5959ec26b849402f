/*
 * Helpers that let the kinds reach the level's shared state, bullets and balance values without
 * including the hub themselves.
 */
#include "game/enemies/kinds/KindRules.h"

#include "engine/core/GameObject.h"
#include "game/config/ConfigLevel.h"
#include "game/enemies/EnemyBase.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainBullet.h"

namespace game::kinds {

MainBullet* BulletOf(engine::GameObject* source) {
  return source ? source->GetComponent<MainBullet>() : nullptr;
}

bool GamePaused() { return LevelLogic::IsPaused(); }

const MainParams& Params() { return LevelHub::Instance()->configLevel->mainParams; }

void Fire(glm::vec2 from, glm::vec2 dir, engine::GameObject* shooter, MainBulletType type,
          bool playSound) {
  LevelHub::Instance()->bulletsLogic->Shoot(from, dir, shooter, type, playSound);
}

bool FriendlyOnlyHit(EnemyBase& enemy, int damage, EnemyPiece* contact,
                     engine::GameObject* source) {
  const MainBullet* bullet = BulletOf(source);
  if (!bullet || !MainBullet::IsFriendly(bullet->type)) return true;
  // The qualified name skips virtual dispatch. A kind's own TakeDamage calls this function, so a
  // virtual call would come straight back here and never end. The true returned above reports a
  // hit that was stopped with no damage done.
  return enemy.EnemyBase::TakeDamage(damage, contact, source);
}

void Spin(engine::GameObject* object, float degrees) {
  if (object) object->transform().Rotate({0.0f, 0.0f, degrees});
}

}  // namespace game::kinds
