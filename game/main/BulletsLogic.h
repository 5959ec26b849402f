#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "game/config/MainBulletType.h"

namespace game {

class MainBullet;

// The bullet pools, one stack per type, and the bullets in flight.
class BulletsLogic : public engine::Component {
 public:
  std::array<std::vector<MainBullet*>, kMainBulletTypeCount> bullets;
  std::vector<MainBullet*> activeBullets;  // firing order

  // Once at start-up, after the enemy pools.
  void Init();
  // dir is expected to be of unit length.
  MainBullet* Shoot(glm::vec2 startPos, glm::vec2 dir, engine::GameObject* parentObject,
                    MainBulletType bulletType, bool playSound);
  void PoolBullet(MainBullet* b);
  // Discards every bullet in flight with its discard effect.
  void PoolActiveBullets();

 private:
  std::vector<MainBullet*> discarding_;  // the list being discarded, kept to reuse its storage
};

}  // namespace game
