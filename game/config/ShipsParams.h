#pragma once

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// One selectable ship: its looks, the experience level that unlocks it and the upgrade levels a
// run starts with.
class ShipsParams {
 public:
  engine::SpriteRef icon;                 // ship and game-over panels
  glm::vec4 backColor = glm::vec4(1.0f);  // tint behind the icon
  engine::SpriteRef healthySprite;
  engine::SpriteRef damagedSprite;
  engine::SpriteRef veryDamagedSprite;
  int expLevelNeeded = 0;
  int startHealth = 0;
  int startShield = 0;
  int startAmmo = 0;

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
