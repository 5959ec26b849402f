#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "game/config/MainBulletType.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class TrailRenderer;
}  // namespace engine

namespace game {

class EnemyBase;

// Every shot of the main stage: a trigger on a body flying straight at constant velocity. Its
// contacts decide whether it damages an enemy or the ship, is reflected or absorbed by the
// shield, or flies on.
class MainBullet : public engine::Component {
 public:
  engine::Rigidbody2D* rigidBody = nullptr;
  MainBulletType type = MainBulletType::ENEMY_BULLET;  // from the template
  glm::vec4 bulletColor{1.0f};  // both colours of the bullet's particle effects
  engine::TrailRenderer* trailRenderer = nullptr;
  float speedModifier = 1.0f;  // the fields' factor on the speed
  int damage = 0;
  engine::GameObject* parentObject = nullptr;  // the shooter; never hit by its own bullet
  float speed = 0.0f;
  glm::vec2 direction{0.0f};
  int hitCount = 0;
  bool madeDamage = false;  // consumed: later contacts are ignored
  float warpCooldown = 0.0f;
  std::vector<EnemyBase*> damagedEnemies;

  void Fields(engine::FieldVisitor& v) override;

  virtual void ResetBullet();
  // The velocity is fixed here: a later change of the run's speed factor leaves it alone.
  virtual void SetVelocity(float spd, glm::vec2 dir);
  virtual void SetSpeedModifier(float m);
  void FixedUpdate() override;
  virtual void LookAtDirection();
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  virtual void PoolBullet();

  bool IsFriendlyBullet() const;
  bool IsShipBullet() const;
  bool IsBounceBullet() const;
  bool CauseEffectBullet() const;
  static bool IsFriendly(MainBulletType t);
  static bool IsShip(MainBulletType t);
  static bool IsBounce(MainBulletType t);
  static bool CausesEffect(MainBulletType t);

  // True when the bullet was consumed.
  bool CheckCollision(engine::Collider2D* collider, glm::vec2 pos);

  void ShowReflectEffect(glm::vec2 pos);
  void ShowBounceEffect(glm::vec2 pos);
  void ShowAbsorbEffect(glm::vec2 pos);
  void ShowDiscardEffect(glm::vec2 pos);

  glm::vec2 Position() const;
};

}  // namespace game
