#pragma once

#include "game/side/SideShip.h"

namespace game {

class DodgeStage;

// The dodge stage's ship: the side ships' contact rule, nothing else. The stage moves it.
class DodgeShip : public SideShip {
 public:
  DodgeStage* dodgeStage = nullptr;  // designer reference, not read

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
