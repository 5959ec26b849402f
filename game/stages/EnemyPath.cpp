/*
 * Binds a path's type and points to their data keys.
 */
#include "game/stages/EnemyPath.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void EnemyPath::Fields(engine::FieldVisitor& v) {
  v("pathType", pathType);
  v("points", points);
}

}  // namespace game
