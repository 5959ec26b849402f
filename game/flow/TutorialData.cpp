/*
 * Hands each tutorial flag to the field visitor under its member's name. The strings are the keys
 * a visitor sees, so they must stay as they are wherever data already uses them.
 */
#include "game/flow/TutorialData.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void TutorialData::Fields(engine::FieldVisitor& v) {
  v("stageMainHoldCompleted", stageMainHoldCompleted);
  v("stageMainShootCompleted", stageMainShootCompleted);
  v("stageMainShieldCompleted", stageMainShieldCompleted);
  v("stageMainBarsCompleted", stageMainBarsCompleted);
  v("stageMainChargeCompleted", stageMainChargeCompleted);
  v("stageDodgeCompleted", stageDodgeCompleted);
  v("stageMirrorCompleted", stageMirrorCompleted);
  v("stageCircleCompleted", stageCircleCompleted);
  v("firstLevelCompleted", firstLevelCompleted);
}

}  // namespace game
