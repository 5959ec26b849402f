#pragma once

#include <vector>

#include "game/stages/EnemyPatternFilter.h"
#include "game/stages/WaveEnemyData.h"

namespace engine {
class FieldVisitor;
}

namespace game {

// A short script of enemy groups. Group, category and template are the three keys of the usage
// balance, the difficulty is what the intensity window compares. The data keeps its one-letter
// keys (in Fields).
class EnemyPattern {
 public:
  EnemyPatternFilter filter = EnemyPatternFilter::LEVEL_NORMAL;
  int group = 0;
  int category = 0;
  int templateId = 0;
  int difficulty = 0;
  int minIntensity = 0;   // carried in the data, not read
  int maxIntensity = 99;  // carried in the data, not read
  int value = 0;          // handed to the stage's spawner with every enemy of the pattern
  std::vector<WaveEnemyData> enemyGroups;

  void Fields(engine::FieldVisitor& visitor);
};

}  // namespace game
