#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Routine.h"
#include "game/enemies/EnemyBase.h"

namespace engine {
class TrailRenderer;
}

namespace game {

class MainStage;

// Every enemy and prop of the main stage: it flies its path in straight or gently curved
// segments with waits and loops, turns towards where it goes, shoots at the ship on a
// cooldown and pays coins when destroyed. The kinds replace single operations.
//
// Path points are designed around the playfield's horizontal centre: a point's world
// position is its p plus (screenWidth / 2, 0).
class MainEnemy : public EnemyBase {
 public:
  engine::GameObject* barrel = nullptr;  // muzzle point of aimed shots
  engine::TrailRenderer* trailRenderer = nullptr;
  MainStage* mainStage = nullptr;
  // Factor on the enemy's own time (movement, turning, shot cooldown, the kinds' timers); the
  // fields change it.
  float speedModifier = 1.0f;
  engine::GameObject* sourceTemplate = nullptr;  // the pool key

  float shootCooldown = 0.0f;
  glm::vec2 lookTowards{0.0f};
  bool moving = false;
  glm::vec2 movingStart{0.0f};
  glm::vec2 movingEnd{0.0f};
  glm::vec2 movingNext{0.0f};
  glm::vec2 movingControl{0.0f};
  float movingTotalTime = 0.0f;
  float movingTime = 0.0f;

  void Fields(engine::FieldVisitor& v) override;

  void ResetEnemy() override;
  void Eliminate(engine::GameObject* source) override;
  void PoolEnemy() override;

  // Move, turn, count down the shot; kinds add their own per-step work after calling this.
  void FixedUpdate() override;
  virtual engine::Routine FollowPoints();
  virtual void LookAt();
  virtual void SetMove();
  virtual void Move();
  // One aimed shot of the kind's bullet, with sound.
  virtual void Shoot();
  // The exploding enemies rune: a ring of small friendly bullets when a heavy friendly bullet
  // made the kill.
  void ExplodeEnemy(engine::GameObject* source);

  // Shared by the kinds.
  // The fixed step scaled by the run's speed factor and this enemy's speedModifier.
  float ScaledFixedDelta() const;
  glm::vec2 Position() const;
  glm::vec2 BarrelPosition() const;
  // The main stage ship's position (the enemy's own when there is no ship).
  glm::vec2 ShipPosition() const;
  // Unit direction from the barrel to the ship; zero when they coincide.
  glm::vec2 AimDirection() const;
};

}  // namespace game
