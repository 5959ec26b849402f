#pragma once

#include "game/stages/ShipBase.h"

namespace game {

// The circle stage's ship. It never moves; touching an obstacle breaks the piece touched and
// costs coins, touching a coin takes it. Its health is never at stake.
class CircleShip : public ShipBase {
 public:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
