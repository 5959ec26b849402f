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

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
