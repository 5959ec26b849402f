#pragma once

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// The dodge stage.
class DodgeParams {
 public:
  int minPatternCount = 0;
  int maxPatternCount = 0;
  bool waitForEnemiesToStarPattern = false;  // the next pattern waits until the field is clear
  float waitTimeAfterEachPattern = 0.0f;     // seconds
  int spawnCoinFrequency = 0;                // a coin with every n-th obstacle
  float backgroundSpeed = 0.0f;
  float enemy_obstacle_speed = 0.0f;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
