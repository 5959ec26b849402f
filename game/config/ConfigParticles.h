#pragma once

#include <array>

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
  // The templates above in field order, unset ones included.
  std::array<engine::GameObject*, 10> Templates() const {
    return {shipHeal,    hit,         destroy,       shipLoseCoins, shipGainCoins,
            runeDestroy, bossDestroy, bulletReflect, bulletAbsorb,  enemyLaserCharged};
  }
};

}  // namespace game
