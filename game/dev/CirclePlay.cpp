#include "game/dev/CirclePlay.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "game/config/ConfigLevel.h"
#include "game/enemies/CoinBase.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/side/circle/CircleStage.h"
#include "game/stages/ShipBase.h"

namespace game {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
// How far ahead the bot looks, seconds, and the turns it weighs, degrees either way.
constexpr float kHorizon = 1.6f;
constexpr int kMostTurn = 180;
constexpr int kTurnStep = 2;
// A person's slack: saws are given this much more room, in world units.
constexpr float kMargin = 0.25f;

float Wrap(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a <= -180.0f) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

float HalfWidth(const engine::Collider2D& c) { return c.bounds().extents().x; }

}  // namespace

void CirclePlay::BeginVisit(StageBase& stage) {
  holding_ = 0;
  stage.ReleaseLeft();
  stage.ReleaseRight();
}

void CirclePlay::Play(StageBase& base, float /*dt*/) {
  // The play table hands each play its own kind of stage.
  auto& stage = static_cast<CircleStage&>(base);
  const LevelHub& hub = *LevelHub::Instance();
  // Less than one frame of turning is as good as there.
  const float frameTurn = hub.configLevel->circleParams.rotateSpeed * hub.SpeedFactor() / 30.0f;
  const float turn = ChooseTurn(stage);
  int want = 0;
  if (turn > frameTurn * 0.5f) want = 1;
  if (turn < -frameTurn * 0.5f) want = -1;
  Hold(stage, want);
}

void CirclePlay::Hold(StageBase& stage, int direction) {
  if (direction == holding_) return;
  if (holding_ > 0) stage.ReleaseLeft();
  if (holding_ < 0) stage.ReleaseRight();
  if (direction > 0) stage.PressLeft();
  if (direction < 0) stage.PressRight();
  holding_ = direction;
}

float CirclePlay::ChooseTurn(const CircleStage& stage) {
  const LevelHub& hub = *LevelHub::Instance();
  const float speedFactor = hub.SpeedFactor();
  const glm::vec2 centre(stage.container->transform().position());
  const glm::vec2 ship(stage.ship->transform()->position());
  const float shipReach = stage.ship->GetComponent<engine::Collider2D>()->bounds().extents().x;
  const float radius = glm::distance(ship, centre);
  const float shipAngle = std::atan2(ship.y - centre.y, ship.x - centre.x) * kRadiansToDegrees;
  auto flier = [&](glm::vec2 p, float speed, float reach) {
    return Flier{std::atan2(p.y - centre.y, p.x - centre.x) * kRadiansToDegrees,
                 glm::distance(p, centre), speed * speedFactor, reach + shipReach};
  };
  saws_.clear();
  for (const EnemyBase* e : stage.stageData->activeEnemies) {
    for (const EnemyPiece* piece : e->pieces) {
      if (!piece || !piece->IsAlive()) continue;
      const auto* collider = piece->GetComponent<engine::Collider2D>();
      if (!collider) continue;
      saws_.push_back(flier(glm::vec2(piece->transform()->position()), e->enemyData.speed,
                            HalfWidth(*collider) + kMargin));
    }
  }
  coins_.clear();
  for (const CoinBase* c : stage.stageData->activeCoins) {
    const auto* collider = c->GetComponent<engine::Collider2D>();
    coins_.push_back(flier(glm::vec2(c->transform()->position()),
                           hub.configLevel->circleParams.enemy_bullet_speed,
                           collider ? HalfWidth(*collider) : 0.3f));
  }

  const float turnSpeed = hub.configLevel->circleParams.rotateSpeed * speedFactor;
  // The field's turn at time t on the way to a turn of `target` degrees.
  auto turnAt = [turnSpeed](float target, float t) {
    const float most = turnSpeed * std::max(t, 0.0f);
    return std::clamp(target, -most, most);
  };
  // How much a flier is in the ship's way, over the seconds it crosses the ship's circle.
  auto meets = [&](const Flier& f, float target) {
    if (f.speed <= 0.0f) return 0.0f;
    const float arrival = (radius - f.distance) / f.speed;
    const float crossing = f.reach / f.speed;
    if (arrival + crossing < 0.0f || arrival - crossing > kHorizon) return 0.0f;
    float worst = 0.0f;
    for (float t : {arrival - crossing, arrival, arrival + crossing}) {
      const float angle = f.angle + turnAt(target, t);
      const float apart = std::fabs(Wrap(angle - shipAngle)) / kRadiansToDegrees * radius;
      const float along = std::fabs(radius - (f.distance + f.speed * std::max(t, 0.0f)));
      if (apart * apart + along * along < f.reach * f.reach) worst = 1.0f;
    }
    // What comes first matters most.
    return worst / (0.25f + std::max(arrival, 0.0f));
  };

  float best = 0.0f;
  float bestCost = 1e9f;
  for (int d = -kMostTurn; d <= kMostTurn; d += kTurnStep) {
    const float target = static_cast<float>(d);
    float cost = std::fabs(target) * 0.002f;
    // Changing the way it turns costs a little, so it does not dither between equals.
    if (holding_ != 0 && d != 0 && (d > 0) != (holding_ > 0)) cost += 0.05f;
    for (const Flier& saw : saws_) cost += 10.0f * meets(saw, target);
    for (const Flier& coin : coins_) cost -= 0.5f * meets(coin, target);
    if (cost < bestCost) {
      bestCost = cost;
      best = target;
    }
  }
  return best;
}

}  // namespace game
