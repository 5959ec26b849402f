#include "game/stages/WaveEnemyData.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void WaveEnemyData::Fields(engine::FieldVisitor& v) {
  v("w", w);
  v("c", c);
  v("b", b);
  v("p", p);
  v("e", e);
}

}  // namespace game
