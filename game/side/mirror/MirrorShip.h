#pragma once

#include "game/stages/ShipBase.h"

namespace game {

class MirrorStage;

// One of the mirror stage's two ships. Whatever the run shows on the stage's ship (part1), its
// looks, hits, destruction and blinking, the first ship passes on to the second, so the pair
// always looks alike. Touching an obstacle piece costs half the side stages' coin loss per
// ship, touching a coin gains one.
class MirrorShip : public ShipBase {
 public:
  MirrorStage* mirrorStage = nullptr;

  void Fields(engine::FieldVisitor& v) override;

  void UpdateSprite() override;
  void ShowDestroyEffect() override;
  void ShowHitEffect() override;
  void StartFlashEffect() override;
  void StopFlashEffect() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  // The second ship when this is the stage's first one, else none.
  MirrorShip* Follower() const;
};

}  // namespace game
