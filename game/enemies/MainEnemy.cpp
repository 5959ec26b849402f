#include "game/enemies/MainEnemy.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/FieldVisitor.h"
#include "engine/render/TrailRenderer.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"
#include "game/main/BulletsLogic.h"
#include "game/main/MainBullet.h"
#include "game/main/MainStage.h"
#include "game/stages/EnemyPath.h"
#include "game/stages/ShipBase.h"
#include "game/stages/StageBase.h"

namespace game {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kRadToDeg = 57.29578f;
// Below this the routine does not wait for the segment: the fixed steps finish it.
constexpr float kShortSegment = 0.05f;
constexpr float kMoveCheckInterval = 0.01f;
constexpr float kLookDeadZone = 0.1f;
constexpr float kTurnRate = 10.0f;
// Squared distance under which the point after a segment counts as its own end.
constexpr float kSamePoint = 1e-10f;

float HalfScreenWidth() { return LevelHub::Instance()->configUI->screenWidth * 0.5f; }

// A segment curves unless the enemy is a prop or there is no distinct point after it.
bool SegmentCurves(const MainEnemy& e) {
  if (e.enemyData.isProp) return false;
  const glm::vec2 d = e.movingNext - e.movingEnd;
  return glm::dot(d, d) >= kSamePoint;
}

}  // namespace

void MainEnemy::Fields(engine::FieldVisitor& v) {
  EnemyBase::Fields(v);
  v("barrel", barrel);
  v("trailRenderer", trailRenderer);
}

void MainEnemy::ResetEnemy() {
  EnemyBase::ResetEnemy();
  moving = false;
  movingTime = 0.0f;
  speedModifier = 1.0f;
  shootCooldown = enemyData.shotCooldown;
  StartRoutine(FollowPoints());
  if (trailRenderer) trailRenderer->Clear();
}

void MainEnemy::FixedUpdate() {
  if (LevelLogic::IsPaused()) return;
  if (moving) Move();
  LookAt();
  shootCooldown -= ScaledFixedDelta();
  if (shootCooldown > 0.0f) return;
  // Outside the design rectangle the shot waits, expired, for the first step back inside.
  LevelHub* hub = LevelHub::Instance();
  const glm::vec3 pos = transform()->position();
  if (hub->configUI->IsOutsideSafeArea(pos)) return;
  shootCooldown = enemyData.shotCooldown;
  Shoot();
}

engine::Routine MainEnemy::FollowPoints() {
  if (!path || path->points.empty()) co_return;
  const glm::vec2 offset{HalfScreenWidth(), 0.0f};
  const int count = static_cast<int>(path->points.size());

  // A prop on a single spot stays there until its stage removes it.
  if (enemyData.isProp && count == 1) {
    const glm::vec2 p = path->points[0].p + offset;
    const glm::vec3 old = transform()->position();
    transform()->SetPosition({p.x, p.y, old.z});
    moving = false;
    co_return;
  }

  int i = 0;
  bool first = true;
  // A loop taken without any wait since the last one would spin within one frame for good
  // (a loop over points closer together than the short-segment limit, with no waits): such a
  // loop holds for a frame instead.
  bool waitedSinceLoop = false;
  while (true) {
    // Running off the path leaves play without a reward.
    if (i < 0 || i >= count) {
      Kill();
      co_return;
    }
    // Indexed afresh after every wait: the points belong to this enemy and are only replaced
    // by a new SetPath, which comes with a reset that ends this routine.
    if (first) {
      first = false;
      const glm::vec2 p = path->points[i].p + offset;
      const glm::vec3 old = transform()->position();
      transform()->SetPosition({p.x, p.y, old.z});
      moving = false;
    } else {
      const EnemyPathPoint& P = path->points[i];
      const bool loops = P.l >= 0 && (P.n > 0 || enemyData.isProp);
      int q = loops ? P.l : std::min(i + 1, count - 1);
      if (q < 0 || q >= count) q = i;  // a loop target off the path: the routine ends there
      movingStart = Position();
      movingEnd = P.p + offset;
      movingNext = path->points[q].p + offset;
      SetMove();
      if (glm::length(movingEnd - movingStart) > kShortSegment) {
        while (moving) {
          co_await engine::Wait(kMoveCheckInterval);
          waitedSinceLoop = true;
        }
      }
    }

    if (path->points[i].w > 0.0f) {
      lookTowards = ShipPosition();
      co_await engine::Wait(path->points[i].w);
      waitedSinceLoop = true;
    }

    EnemyPathPoint& P = path->points[i];
    if (P.l < 0 || (P.n <= 0 && !enemyData.isProp)) {
      ++i;
    } else {
      const int target = P.l;
      // A prop loops for ever; its count only runs down.
      if (P.n > std::numeric_limits<int>::min()) --P.n;
      i = target;
      if (!waitedSinceLoop) co_await engine::NextFrame();
      waitedSinceLoop = false;
    }
  }
}

void MainEnemy::SetMove() {
  movingTime = 0.0f;
  moving = true;
  const glm::vec2 a = movingEnd - movingStart;
  const float length = glm::length(a);
  // The time comes from the straight distance, curved or not.
  movingTotalTime = length > 0.0f ? length / enemyData.speed : 0.0f;
  if (!SegmentCurves(*this)) {
    lookTowards = movingEnd;
    return;
  }
  const glm::vec2 b = movingNext - movingStart;
  // Bearings from +Y towards +X, compared as plain numbers: the bulge goes to the side away
  // from the next point.
  const float bearingA = std::atan2(a.x, a.y);
  const float bearingB = std::atan2(b.x, b.y);
  glm::vec2 u{0.0f};
  if (length > 1e-5f)
    u = bearingA > bearingB ? glm::vec2{a.y, -a.x} / length : glm::vec2{-a.y, a.x} / length;
  const float bend = length / 7.0f * (0.8f + 0.2f * engine::Random::value());
  movingControl = movingStart + a * 0.5f + u * bend;
}

void MainEnemy::Move() {
  movingTime += ScaledFixedDelta();
  float t = 1.0f;
  if (movingTime >= movingTotalTime)
    moving = false;
  else
    t = movingTime / movingTotalTime;
  glm::vec2 pos;
  if (!SegmentCurves(*this)) {
    pos = movingStart + (movingEnd - movingStart) * std::clamp(t, 0.0f, 1.0f);
  } else {
    lookTowards = movingEnd;
    const float s = 1.0f - t;
    pos = movingStart * (s * s) + movingControl * (2.0f * t * s) + movingEnd * (t * t);
  }
  const glm::vec3 old = transform()->position();
  transform()->SetPosition({pos.x, pos.y, old.z});
}

void MainEnemy::LookAt() {
  if (enemyData.isProp) return;
  const glm::vec2 d = lookTowards - Position();
  if (glm::length(d) <= kLookDeadZone) return;
  // The enemy's up axis points at the target.
  const float target = std::atan2(d.y, d.x) * kRadToDeg - 90.0f;
  glm::vec3 euler = transform()->eulerAngles();
  float delta = std::fmod(target - euler.z, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  LevelHub* hub = LevelHub::Instance();
  const float speed = hub->SpeedFactor();
  const float share =
      std::clamp(engine::Time::fixedDeltaTime() * kTurnRate * speed * speedModifier, 0.0f, 1.0f);
  euler.z += delta * share;
  transform()->SetEulerAngles(euler);
}

void MainEnemy::Shoot() {
  LevelHub::Instance()->bulletsLogic->Shoot(BarrelPosition(), AimDirection(), gameObject(),
                                            enemyData.bulletType, true);
}

void MainEnemy::Eliminate(engine::GameObject* source) {
  LevelHub* hub = LevelHub::Instance();
  MatchData* match = hub->MatchData();
  const bool onMainStage = parentStage && parentStage->stageType == StageType::MAIN;
  if (!enemyData.isProp && onMainStage && match) {
    int c = 0;
    const ConfigLevel& config = *hub->configLevel;
    const int totalCoins = parentStage->stageData ? parentStage->stageData->totalCoins : 0;
    const bool lastSubLevel = match->match_subLevel == config.game_subLevelsPerLevel - 1;
    // Over a sublevel the kills pay about coins_perSubLevel in all; the remainder is dropped.
    if (!lastSubLevel && enemyData.coins != 0 && totalCoins != 0)
      c = config.upgradeParams.coins_perSubLevel * enemyData.coins / totalCoins;
    match->GainCoins(static_cast<float>(c));
    match->match_enemiesKilled += 1;
    ExplodeEnemy(source);
  }
  Kill();
}

void MainEnemy::ExplodeEnemy(engine::GameObject* source) {
  LevelHub* hub = LevelHub::Instance();
  const MatchData* match = hub->MatchData();
  if (!match || !match->rune_enemiesExplode || !source) return;
  // Only the heavy friendly bullets set it off, so the small ones it fires never chain.
  const MainBullet* bullet = source->GetComponent<MainBullet>();
  if (!bullet || !bullet->CauseEffectBullet()) return;
  const int n = hub->configLevel->runeParams.enemiesExplode_bulletCount;
  if (n <= 0) return;
  const float start = kTwoPi * engine::Random::value();
  const glm::vec2 pos = Position();
  for (int i = 0; i < n; ++i) {
    const float a = start + static_cast<float>(i) * kTwoPi / static_cast<float>(n);
    hub->bulletsLogic->Shoot(pos, {std::cos(a), std::sin(a)}, gameObject(),
                             MainBulletType::FRIENDLY_BULLET_SMALL, false);
  }
}

void MainEnemy::PoolEnemy() { LevelHub::Instance()->enemiesLogic->PoolMainEnemy(this); }

float MainEnemy::ScaledFixedDelta() const {
  LevelHub* hub = LevelHub::Instance();
  const float speed = hub->SpeedFactor();
  return engine::Time::fixedDeltaTime() * speed * speedModifier;
}

glm::vec2 MainEnemy::Position() const {
  const glm::vec3 p = transform()->position();
  return {p.x, p.y};
}

glm::vec2 MainEnemy::BarrelPosition() const {
  if (!barrel) return Position();
  const glm::vec3 p = barrel->transform().position();
  return {p.x, p.y};
}

glm::vec2 MainEnemy::ShipPosition() const {
  const StageBase* stage = mainStage ? static_cast<const StageBase*>(mainStage) : parentStage;
  if (!stage || !stage->ship) return Position();
  const glm::vec3 p = stage->ship->transform()->position();
  return {p.x, p.y};
}

glm::vec2 MainEnemy::AimDirection() const {
  const glm::vec2 d = ShipPosition() - BarrelPosition();
  const float length = glm::length(d);
  return length > 0.0f ? d / length : glm::vec2{0.0f};
}

}  // namespace game
