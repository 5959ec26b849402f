#include "game/stages/EnemyPattern.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void EnemyPattern::Fields(engine::FieldVisitor& visitor) {
  visitor("f", f);
  visitor("g", g);
  visitor("c", c);
  visitor("t", t);
  visitor("d", d);
  visitor("mi", mi);
  visitor("xi", xi);
  visitor("v", v);
  visitor("e", e);
}

}  // namespace game
