/*
 * Keeps the mirror stage's two ships looking alike and splits the coin loss between them. Each
 * visual call runs on the ship itself and is then passed to its Follower, so callers need to
 * address only part1.
 */
#include "game/side/mirror/MirrorShip.h"

#include "engine/data/FieldVisitor.h"
#include "game/side/mirror/MirrorStage.h"

namespace game {

void MirrorShip::Fields(engine::FieldVisitor& v) {
  SideShip::Fields(v);
  v("mirrorStage", mirrorStage);
}

MirrorShip* MirrorShip::Follower() const {
  // Only part1 has a follower. For part2 this gives null, which ends the forwarding after one hop;
  // the last test stops a ship set as both parts from calling itself without end.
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

// Half per ship: a row that catches both costs the full loss.
float MirrorShip::CoinLoss() const { return 0.5f * SideShip::CoinLoss(); }

}  // namespace game
