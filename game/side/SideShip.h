#pragma once

#include "game/stages/ShipBase.h"

namespace game {

// The ship of a side stage, which never loses health there: touching an obstacle piece damages
// the piece and costs coins, touching a coin gains one. The stage record counts both for the
// visit.
class SideShip : public ShipBase {
 public:
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 protected:
  // Coins one touched piece costs this ship.
  virtual float CoinLoss() const;
};

}  // namespace game
