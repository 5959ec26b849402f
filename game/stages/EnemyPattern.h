#pragma once

#include <vector>

#include "game/stages/EnemyPatternFilter.h"
#include "game/stages/WaveEnemyData.h"

namespace engine {
class FieldVisitor;
}

namespace game {

// A short script of enemy groups. g, c and t are the three keys of the usage balance, d the
// difficulty the intensity window compares.
class EnemyPattern {
 public:
  EnemyPatternFilter f = EnemyPatternFilter::LEVEL_NORMAL;
  int g = 0;
  int c = 0;
  int t = 0;
  int d = 0;
  int mi = 0;   // carried in the data, not read
  int xi = 99;  // carried in the data, not read
  int v = 0;    // handed to the stage's spawner with every enemy of the pattern
  std::vector<WaveEnemyData> e;

  void Fields(engine::FieldVisitor& visitor);
};

}  // namespace game
