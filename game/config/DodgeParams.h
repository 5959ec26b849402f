#pragma once

#include "game/config/PatternPacing.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// The dodge stage.
class DodgeParams : public PatternPacing {
 public:
  int spawnCoinFrequency = 0;  // a coin with every n-th obstacle
  float backgroundSpeed = 0.0f;
  float enemy_obstacle_speed = 0.0f;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
