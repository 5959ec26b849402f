/*
 * Applies the contact rule to whatever the circle ship touches, chosen by tag: an obstacle piece
 * takes one damage and costs the configured coins, a circle coin pays one and is killed.
 */
#include "game/side/circle/CircleShip.h"

#include "engine/physics/Collider2D.h"
#include "game/config/ConfigLevel.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/flow/MatchData.h"
#include "game/side/circle/CircleCoin.h"

namespace game {

void CircleShip::OnTriggerEnter2D(engine::Collider2D* other) {
  engine::GameObject* object = other->gameObject();
  const LevelHub& hub = *LevelHub::Instance();
  MatchData& match = *hub.MatchData();
  if (object->tag == "Enemy") {
    EnemyPiece* piece = object->GetComponentInParent<EnemyPiece>();
    if (!piece) return;
    piece->parentEnemy->TakeDamage(1, piece, nullptr);
    // One call serves gain and loss, so the loss goes in negated: a setting of 3 passes -3.
    match.GainCoins(-static_cast<float>(hub.configLevel->upgradeParams.coins_lostCoinsOtherStages));
    ShowLoseCoinsEffect();
  } else if (object->tag == "Coin") {
    auto* coin = object->GetComponent<CircleCoin>();
    // A tagged object without a CircleCoin pays nothing and shows no effect.
    if (!coin) return;
    match.GainCoins(1.0f);
    ShowGainCoinsEffect();
    coin->Kill();
  }
}

}  // namespace game
