#pragma once

namespace game {

class EnemyBase;
class EnemyPath;

// One queued spawn request. The template and the path belong to the stage's pattern list,
// which outlives every request.
class EnemyToAdd {
 public:
  EnemyBase* enemyBase = nullptr;
  const EnemyPath* path = nullptr;  // none: the enemy takes no path
  bool infiniteLoop = false;
  int value = 0;
  float time = 0.0f;  // pattern time at which the request is due
  bool isPersistent = false;
};

}  // namespace game
