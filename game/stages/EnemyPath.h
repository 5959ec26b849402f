#pragma once

#include <vector>

#include "game/stages/EnemyPathPoint.h"
#include "game/stages/EnemyPathType.h"

namespace engine {
class FieldVisitor;
}

namespace game {

// A path of the pattern list. Enemies never move along the list's own record: a main-stage
// enemy takes a copy and counts its loops on it.
class EnemyPath {
 public:
  EnemyPathType pathType = EnemyPathType::LOOP_MEDIUM;
  std::vector<EnemyPathPoint> points;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
