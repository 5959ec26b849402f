#pragma once

#include "game/side/SideShip.h"

namespace game {

// The circle stage's ship: the side ships' contact rule, nothing else. It never moves; the
// playfield turns round it.
class CircleShip : public SideShip {};

}  // namespace game
