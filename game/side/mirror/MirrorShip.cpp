#include "game/side/mirror/MirrorShip.h"

#include "engine/core/GameObject.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider2D.h"
#include "game/config/ConfigLevel.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/flow/MatchData.h"
#include "game/side/mirror/MirrorCoin.h"
#include "game/side/mirror/MirrorStage.h"

namespace game {

void MirrorShip::Fields(engine::FieldVisitor& v) {
  ShipBase::Fields(v);
  v("mirrorStage", mirrorStage);
}

MirrorShip* MirrorShip::Follower() const {
  if (!mirrorStage || mirrorStage->part1 != this || mirrorStage->part2 == this) return nullptr;
  return mirrorStage->part2;
}

void MirrorShip::UpdateSprite() {
  ShipBase::UpdateSprite();
  if (MirrorShip* other = Follower()) other->UpdateSprite();
}

void MirrorShip::ShowDestroyEffect() {
  ShipBase::ShowDestroyEffect();
  if (MirrorShip* other = Follower()) other->ShowDestroyEffect();
}

void MirrorShip::ShowHitEffect() {
  ShipBase::ShowHitEffect();
  if (MirrorShip* other = Follower()) other->ShowHitEffect();
}

void MirrorShip::StartFlashEffect() {
  ShipBase::StartFlashEffect();
  if (MirrorShip* other = Follower()) other->StartFlashEffect();
}

void MirrorShip::StopFlashEffect() {
  ShipBase::StopFlashEffect();
  if (MirrorShip* other = Follower()) other->StopFlashEffect();
}

void MirrorShip::OnTriggerEnter2D(engine::Collider2D* other) {
  engine::GameObject* touched = other->gameObject();
  LevelHub* hub = LevelHub::Instance();
  game::MatchData* match = hub->MatchData();
  if (touched->CompareTag("Enemy")) {
    EnemyPiece* piece = touched->GetComponentInParent<EnemyPiece>();
    if (!piece || !piece->parentEnemy) return;
    piece->parentEnemy->TakeDamage(1, piece, nullptr);
    // Half per ship: a row that catches both costs the full loss.
    match->GainCoins(
        -0.5f * static_cast<float>(hub->configLevel->upgradeParams.coins_lostCoinsOtherStages));
    ShowLoseCoinsEffect();
  } else if (touched->CompareTag("Coin")) {
    MirrorCoin* coin = touched->GetComponent<MirrorCoin>();
    if (!coin) return;
    match->GainCoins(1.0f);
    ShowGainCoinsEffect();
    coin->Kill();
  }
}

}  // namespace game
