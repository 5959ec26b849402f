#include "game/main/MainBulletLaser.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/main/BulletsLogic.h"

namespace game {

namespace {

constexpr float kLifetime = 0.1f;  // seconds the beam stays on screen
constexpr float kCastLength = 20.0f;
constexpr glm::vec2 kCastSize{0.15f, 0.15f};

}  // namespace

void MainBulletLaser::Fields(engine::FieldVisitor& v) {
  MainBullet::Fields(v);
  v("lineRenderer", lineRenderer);
}

void MainBulletLaser::ResetBullet() {
  MainBullet::ResetBullet();
  time = kLifetime;
  spent = false;
}

void MainBulletLaser::SetVelocity(float spd, glm::vec2 dir) {
  if (spent) return;
  speed = spd;
  spent = true;
  const float norm = glm::length(dir);
  direction = norm > 1e-5f ? dir / norm : glm::vec2(0.0f);
  // The beam itself never moves; a pooled body keeps no speed from an earlier life.
  if (rigidBody) rigidBody->velocity = glm::vec2(0.0f);

  const glm::vec3 start3 = transform()->position();
  const glm::vec2 start(start3.x, start3.y);
  engine::Physics2D::BoxCastAll(start, kCastSize, 0.0f, direction, kCastLength, hits_);

  float length = kCastLength;
  // Straight shots stop where the hit object stands, not at the edge of its collider.
  const bool axisAligned = dir.x == 0.0f || dir.y == 0.0f;
  for (const engine::RaycastHit2D& hit : hits_) {
    if (madeDamage) break;
    // An earlier hit of this beam may have switched this collider off (a destroyed enemy).
    if (!hit.collider || !hit.collider->isActiveAndEnabled()) continue;
    const glm::vec3 target = hit.collider->transform()->position();
    if (!CheckCollision(hit.collider, hit.point)) continue;
    float distance = hit.distance;
    if (axisAligned)
      distance = std::abs(dir.x) > std::abs(dir.y) ? std::abs(target.x - start.x)
                                                   : std::abs(target.y - start.y);
    length = std::min(length, distance);
  }

  if (lineRenderer) {
    lineRenderer->SetPositionCount(2);
    lineRenderer->SetPosition(0, {start.x, start.y, 0.0f});
    const glm::vec2 end = start + length * direction;
    lineRenderer->SetPosition(1, {end.x, end.y, start3.z});
  }
}

void MainBulletLaser::FixedUpdate() {
  if (LevelLogic::IsPaused()) return;
  time -= engine::Time::fixedDeltaTime() * LevelHub::Instance()->SpeedFactor();
  if (time > 0.0f) return;
  LevelHub::Instance()->bulletsLogic->PoolBullet(this);
}

}  // namespace game
