#pragma once

#include "engine/render/Sprite.h"
#include "game/config/TextTranslation.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace game {

// The ten runes the rune panel offers: icon and description of each, and the values some of them
// need.
class RuneParams {
 public:
  engine::SpriteRef doubleReflect_icon;
  TextRef doubleReflect_description;
  engine::SpriteRef doubleHit_icon;
  TextRef doubleHit_description;
  engine::SpriteRef absorbAmmo_icon;
  TextRef absorbAmmo_description;
  float absorbAmmo_percent = 0.0f;  // ammo per reflected or absorbed bullet
  engine::SpriteRef enemiesExplode_icon;
  TextRef enemiesExplode_description;
  int enemiesExplode_bulletCount = 0;
  engine::SpriteRef halfChargeTime_icon;
  TextRef halfChargeTime_description;
  engine::SpriteRef heal_icon;
  TextRef heal_description;
  engine::SpriteRef maxHealth_icon;
  TextRef maxHealth_description;
  engine::SpriteRef maxAmmoShield_icon;
  TextRef maxAmmoShield_description;
  engine::SpriteRef spawnBullets_icon;
  TextRef spawnBullets_description;
  int spawnBullets_bulletCount = 0;
  engine::SpriteRef extraShield_icon;
  TextRef extraShield_description;
  float extraShield_cooldown = 0.0f;  // seconds

  void Fields(engine::FieldVisitor& v);
};

}  // namespace game
