#pragma once

namespace engine {
class FieldVisitor;
class GameObject;
}  // namespace engine

namespace game {

// Bullet templates, one per bullet type, that the bullet pool clones.
class ConfigBullets {
 public:
  engine::GameObject* enemyBullet = nullptr;
  engine::GameObject* enemySmallBullet = nullptr;
  engine::GameObject* frienlyBullet = nullptr;
  engine::GameObject* frienlySmallBullet = nullptr;
  engine::GameObject* mainCharger = nullptr;
  engine::GameObject* mainTelerporter = nullptr;
  engine::GameObject* mainShip1 = nullptr;
  engine::GameObject* mainShip2 = nullptr;
  engine::GameObject* mainLaser1 = nullptr;
  engine::GameObject* mainLaser2 = nullptr;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
