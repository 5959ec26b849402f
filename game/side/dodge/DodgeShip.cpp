/*
 * Adds the dodgeStage reference to the fields that ShipBase already visits.
 */
#include "game/side/dodge/DodgeShip.h"

#include "engine/data/FieldVisitor.h"
#include "game/side/dodge/DodgeStage.h"

namespace game {

void DodgeShip::Fields(engine::FieldVisitor& v) {
  ShipBase::Fields(v);
  v("dodgeStage", dodgeStage);
}

}  // namespace game
