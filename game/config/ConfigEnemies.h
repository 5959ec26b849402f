#pragma once

namespace engine {
class FieldVisitor;
class GameObject;
}  // namespace engine

namespace game {

// Templates of the side-stage obstacle and coins that the pools clone.
class ConfigEnemies {
 public:
  engine::GameObject* circleEnemyTemplate = nullptr;
  engine::GameObject* circleCoinTemplate = nullptr;
  engine::GameObject* dodgeCoinTemplate = nullptr;
  engine::GameObject* mirrorCoinTemplate = nullptr;
  // Circle obstacles made ahead, one a frame from a few seconds after the start, so a circle
  // stage takes its rings from the pool instead of making a ring's worth in one frame: as many
  // as the busiest circle stage has out at once.
  int circleEnemyPreload = 50;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
