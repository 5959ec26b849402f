/*
 * Turns its active pieces one by one and never shoots on its own schedule. A hit may first release
 * a ring of small bullets, then costs health only if the bullet is friendly.
 */
#include "game/enemies/kinds/MainEnemy_Star.h"

#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "game/config/MainParams.h"
#include "game/enemies/EnemyPiece.h"
#include "game/enemies/kinds/KindClass.h"
#include "game/enemies/kinds/KindRules.h"
#include "game/main/MainBullet.h"

namespace game {

void MainEnemy_Star::FixedUpdate() {
  MainEnemy::FixedUpdate();
  if (kinds::GamePaused()) return;
  const float degrees = ScaledFixedDelta() * 60.0f;
  for (EnemyPiece* piece : pieces)
    if (piece && piece->gameObject()->activeSelf()) kinds::Spin(piece->gameObject(), degrees);
}

void MainEnemy_Star::Shoot() {}

bool MainEnemy_Star::TakeDamage(int damage, EnemyPiece* contact, engine::GameObject* source) {
  const MainBullet* bullet = kinds::BulletOf(source);
  if (!bullet) return true;
  if (MainBullet::CausesEffect(bullet->type)) {
    const float d = kinds::Params().enemy_star_divisions;
    // A count of zero or less gives no ring and keeps the division below from seeing zero.
    if (d > 0.0f) {
      constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
      // The random start rotates the whole ring without changing its spacing.
      const float start = kTurn * engine::Random::value();
      const glm::vec2 from = Position();
      // A fractional count fires one bullet more, still spaced by a turn over d.
      for (int i = 0; static_cast<float>(i) < d; ++i) {
        // With d = 8 the bullets are 45 degrees apart; with d = 2.5 three leave at 0, 144 and 288
        // degrees from the start, leaving a last gap of 72.
        const float a = start + static_cast<float>(i) * kTurn / d;
        kinds::Fire(from, {std::cos(a), std::sin(a)}, gameObject(),
                    MainBulletType::ENEMY_BULLET_SMALL, false);
      }
    }
  }
  // Coming after the burst, this lets even the hit that destroys the star release its ring.
  if (MainBullet::IsFriendly(bullet->type)) return MainEnemy::TakeDamage(damage, contact, source);
  return true;
}

ENEMY_KIND_CLASS(MainEnemy_Star)

}  // namespace game
