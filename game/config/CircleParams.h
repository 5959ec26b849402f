#pragma once

#include "game/config/PatternPacing.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// The circle stage.
class CircleParams : public PatternPacing {
 public:
  float backgroundSpeed = 0.0f;     // growth of an expanding ring per second
  float rotateSpeed = 0.0f;         // degrees per second of hold
  float barrelRotateSpeed = 0.0f;   // base turn of the emitter, degrees per second
  int spawnCoinFrequency = 0;       // coins with every n-th ring
  float enemy_bullet_speed = 0.0f;  // outward speed

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
