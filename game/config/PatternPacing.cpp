#include "game/config/PatternPacing.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void PatternPacing::Fields(engine::FieldVisitor& v) {
  v("minPatternCount", minPatternCount);
  v("maxPatternCount", maxPatternCount);
  // The stored key keeps the data files' spelling.
  v("waitForEnemiesToStarPattern", waitForEnemiesToStartPattern);
  v("waitTimeAfterEachPattern", waitTimeAfterEachPattern);
}

}  // namespace game
