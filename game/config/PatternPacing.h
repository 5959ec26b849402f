#pragma once

namespace engine {
class FieldVisitor;
}

namespace game {

// How a stage paces its patterns; every stage's params start with it.
class PatternPacing {
 public:
  int minPatternCount = 0;
  int maxPatternCount = 0;
  bool waitForEnemiesToStartPattern = false;  // the next pattern waits until the field is clear
  float waitTimeAfterEachPattern = 0.0f;      // seconds

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
