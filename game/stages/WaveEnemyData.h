#pragma once

namespace engine {
class FieldVisitor;
}

namespace game {

// One enemy group of a pattern: c enemies of template e along path p, the i-th (from 0) due at
// pattern time w + b * i.
class WaveEnemyData {
 public:
  float w = 0.0f;  // pattern seconds until the first enemy
  int c = 0;       // enemies in the group
  float b = 0.0f;  // seconds between two enemies
  int p = -1;      // index into the list's paths; -1 for none
  int e = -1;      // index into the list's enemies

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
