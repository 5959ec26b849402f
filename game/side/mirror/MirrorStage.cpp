#include "game/side/mirror/MirrorStage.h"

#include "engine/data/FieldVisitor.h"
#include "game/flow/TutorialData.h"
#include "game/stages/ShipBase.h"

namespace game {

void MirrorStage::Fields(engine::FieldVisitor& v) {
  StageBase::Fields(v);
  v("part1", part1);
  v("part2", part2);
}

// The first ship leans the other way, so the pair opens and closes like a reflection.
float MirrorStage::BankDirection(const ShipBase& ship) const {
  return &ship == part1 ? -1.0f : 1.0f;
}

bool TutorialData::*MirrorStage::TutorialFlag() const {
  return &TutorialData::stageMirrorCompleted;
}

}  // namespace game
