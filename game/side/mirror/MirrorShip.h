#pragma once

#include "game/side/SideShip.h"

namespace game {

class MirrorStage;

// One of the mirror stage's two ships. Whatever the run shows on the stage's ship (part1), its
// looks, hits, destruction and blinking, the first ship passes on to the second, so the pair
// always looks alike. A touched piece costs each ship half the side stages' coin loss.
class MirrorShip : public SideShip {
 public:
  MirrorStage* mirrorStage = nullptr;

  void Fields(engine::FieldVisitor& v) override;

  void UpdateSprite() override;
  void ShowDestroyEffect() override;
  void ShowHitEffect() override;
  void StartFlashEffect() override;
  void StopFlashEffect() override;

 protected:
  float CoinLoss() const override;

 private:
  // The second ship when this is the stage's first one, else none.
  MirrorShip* Follower() const;
};

}  // namespace game
