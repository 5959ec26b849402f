#pragma once

namespace engine {
class FieldVisitor;
class GameObject;
}  // namespace engine

namespace game {

// Particle templates that the particle pool clones.
class ConfigParticles {
 public:
  engine::GameObject* shipHeal = nullptr;
  engine::GameObject* hit = nullptr;
  engine::GameObject* destroy = nullptr;
  engine::GameObject* shipLoseCoins = nullptr;
  engine::GameObject* shipGainCoins = nullptr;
  engine::GameObject* runeDestroy = nullptr;
  engine::GameObject* bossDestroy = nullptr;
  engine::GameObject* bulletReflect = nullptr;
  engine::GameObject* bulletAbsorb = nullptr;
  engine::GameObject* enemyLaserCharged = nullptr;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
