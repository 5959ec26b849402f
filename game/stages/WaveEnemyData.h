#pragma once

namespace engine {
class FieldVisitor;
}

namespace game {

// One enemy group of a pattern: count enemies of one template along one path, the i-th (from
// 0) due at pattern time delay + interval * i. The data keeps its one-letter keys (in Fields).
class WaveEnemyData {
 public:
  float delay = 0.0f;     // pattern seconds until the first enemy
  int count = 0;          // enemies in the group
  float interval = 0.0f;  // seconds between two enemies
  int path = -1;          // index into the list's paths; -1 for none
  int enemy = -1;         // index into the list's enemies

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
