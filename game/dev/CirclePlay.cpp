#include "game/dev/CirclePlay.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.h"
#include "game/config/ConfigLevel.h"
#include "game/dev/BotHands.h"
#include "game/enemies/CoinBase.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/side/circle/CircleStage.h"
#include "game/stages/ShipBase.h"

namespace game {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kFrame = 1.0f / 30.0f;  // the bot sees the field frame by frame
// How far ahead it looks, seconds, and how many frames of holding it weighs either way.
constexpr float kHorizon = 1.6f;
constexpr int kMostFrames = 30;
// A person's slack: saws are given this much more room, world units.
constexpr float kMargin = 0.2f;

float Reach(const engine::Collider2D* c, float otherwise) {
  return c ? c->bounds().extents().x : otherwise;
}

}  // namespace

void CirclePlay::BeginVisit(StageBase& stage, BotHands& hands) {
  SideStagePlay::BeginVisit(stage, hands);
  holding_ = 0;
}

void CirclePlay::Play(StageBase& base, BotHands& hands, float /*dt*/) {
  // The play table hands each play its own kind of stage.
  auto& stage = static_cast<CircleStage&>(base);
  const int frames = ChooseHold(stage);
  Hold(stage, hands, frames > 0 ? 1 : frames < 0 ? -1 : 0);
}

void CirclePlay::Hold(StageBase& stage, BotHands& hands, int direction) {
  const StageData& data = *stage.stageData;
  hands.Hold(BotHands::kLeft, direction > 0, data.leftPressed);
  hands.Hold(BotHands::kRight, direction < 0, data.rightPressed);
  holding_ = direction;
}

int CirclePlay::ChooseHold(const CircleStage& stage) {
  const LevelHub& hub = *LevelHub::Instance();
  const CircleParams& params = hub.configLevel->circleParams;
  const float speedFactor = hub.SpeedFactor();
  const glm::vec2 centre(stage.container->transform().position());
  const glm::vec2 ship(stage.ship->transform()->position());
  const float shipReach = Reach(stage.ship->GetComponent<engine::Collider2D>(), 0.5f);
  const float radius = glm::distance(ship, centre);
  const float shipAngle = std::atan2(ship.y - centre.y, ship.x - centre.x) * kRadiansToDegrees;
  auto flier = [&](glm::vec2 p, float speed, float reach) {
    return Flier{std::atan2(p.y - centre.y, p.x - centre.x) * kRadiansToDegrees,
                 glm::distance(p, centre), speed * speedFactor, reach + shipReach};
  };
  saws_.clear();
  for (const EnemyBase* e : stage.stageData->activeEnemies)
    for (const EnemyPiece* piece : e->pieces)
      if (piece && piece->IsAlive())
        saws_.push_back(flier(glm::vec2(piece->transform()->position()), e->enemyData.speed,
                              Reach(piece->GetComponent<engine::Collider2D>(), 0.4f) + kMargin));
  coins_.clear();
  for (const CoinBase* c : stage.stageData->activeCoins)
    coins_.push_back(flier(glm::vec2(c->transform()->position()), params.enemy_bullet_speed,
                           Reach(c->GetComponent<engine::Collider2D>(), 0.3f)));

  // A held frame turns the field by this much; a hold of n frames ends that many degrees on.
  const float frameTurn = params.rotateSpeed * speedFactor * kFrame;
  // What is held now turns the field for one more frame before a change reaches the game; the
  // hold weighed starts after it.
  const float pending = static_cast<float>(holding_) * frameTurn;
  auto turnAt = [frameTurn, pending](int frames, float t) {
    const float done =
        std::clamp(std::floor(t / kFrame), 0.0f, std::fabs(static_cast<float>(frames)));
    return pending + (frames < 0 ? -done : done) * frameTurn;
  };
  // Whether a flier touches the ship at any frame while it crosses the ship's circle, the field
  // turning meanwhile; what comes first weighs most.
  auto meets = [&](const Flier& f, int frames) {
    if (f.speed <= 0.0f) return 0.0f;
    const float arrival = (radius - f.distance) / f.speed;
    const float crossing = f.reach / f.speed;
    if (arrival + crossing < 0.0f || arrival - crossing > kHorizon) return 0.0f;
    const float reach2 = f.reach * f.reach;
    for (float t = std::max(arrival - crossing, 0.0f); t <= arrival + crossing; t += kFrame) {
      const float r = f.distance + f.speed * t;
      const float apart = (f.angle + turnAt(frames, t) - shipAngle) / kRadiansToDegrees;
      if (r * r + radius * radius - 2.0f * r * radius * std::cos(apart) < reach2)
        return 1.0f / (0.25f + std::max(arrival, 0.0f));
    }
    return 0.0f;
  };

  int best = 0;
  float bestCost = 1e9f;
  for (int n = -kMostFrames; n <= kMostFrames; ++n) {
    float cost = 0.01f * static_cast<float>(std::abs(n));
    // Turning back the other way costs a little, so it does not dither between equals.
    if (holding_ != 0 && n != 0 && (n > 0) != (holding_ > 0)) cost += 0.05f;
    for (const Flier& saw : saws_) cost += 10.0f * meets(saw, n);
    for (const Flier& coin : coins_) cost -= 0.5f * meets(coin, n);
    if (cost < bestCost) {
      bestCost = cost;
      best = n;
    }
  }
  return best;
}

}  // namespace game
