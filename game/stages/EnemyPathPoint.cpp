/*
 * Binds a path point's four fields to their one-letter keys.
 */
#include "game/stages/EnemyPathPoint.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void EnemyPathPoint::Fields(engine::FieldVisitor& v) {
  v("p", p);
  v("w", w);
  v("l", l);
  v("n", n);
}

}  // namespace game
