/*
 * Binds a pattern's fields to the short keys of the pattern files, so both must change together
 * when a key does.
 */
#include "game/stages/EnemyPattern.h"

#include "engine/data/FieldVisitor.h"

namespace game {

void EnemyPattern::Fields(engine::FieldVisitor& visitor) {
  visitor("f", filter);
  visitor("g", group);
  visitor("c", category);
  visitor("t", templateId);
  visitor("d", difficulty);
  visitor("mi", minIntensity);
  visitor("xi", maxIntensity);
  visitor("v", value);
  visitor("e", enemyGroups);
}

}  // namespace game
