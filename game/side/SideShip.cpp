/*
 * Settles what a side-stage ship's touch does, by the tag of the object it meets. An obstacle
 * piece passes one point of damage to its parent enemy and costs CoinLoss coins; a coin pays one
 * and is killed. The match total and the visit's counters are updated only where they exist, while
 * damage, effects and the kill go ahead without them.
 */
#include "game/side/SideShip.h"

#include "engine/physics/Collider2D.h"
#include "game/config/ConfigLevel.h"
#include "game/enemies/CoinBase.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/flow/MatchData.h"
#include "game/stages/StageBase.h"

namespace game {

float SideShip::CoinLoss() const {
  return static_cast<float>(
      LevelHub::Instance()->configLevel->upgradeParams.coins_lostCoinsOtherStages);
}

void SideShip::OnTriggerEnter2D(engine::Collider2D* other) {
  engine::GameObject* object = other->gameObject();
  MatchData* match = LevelHub::Instance()->MatchData();
  StageData* visit = stage ? stage->stageData.get() : nullptr;
  if (object->CompareTag("Enemy")) {
    EnemyPiece* piece = object->GetComponentInParent<EnemyPiece>();
    if (!piece || !piece->parentEnemy) return;
    piece->parentEnemy->TakeDamage(1, piece, nullptr);
    // CoinLoss is virtual, so a subclass can change the price without touching this rule, as
    // MirrorShip does.
    if (match) match->GainCoins(-CoinLoss());
    ShowLoseCoinsEffect();
    if (visit) ++visit->piecesHit;
  } else if (object->CompareTag("Coin")) {
    CoinBase* coin = object->GetComponent<CoinBase>();
    if (!coin) return;
    if (match) match->GainCoins(1.0f);
    ShowGainCoinsEffect();
    coin->Kill();
    if (visit) ++visit->coinsTaken;
  }
}

}  // namespace game
