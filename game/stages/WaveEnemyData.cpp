/*
 * Binds a wave group's fields to the one-letter keys its data uses.
 */
#include "game/stages/WaveEnemyData.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void WaveEnemyData::Fields(engine::FieldVisitor& v) {
  v("w", delay);
  v("c", count);
  v("b", interval);
  v("p", path);
  v("e", enemy);
}

}  // namespace game
