#include "game/dev/DodgePlay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/config/ConfigLevel.h"
#include "game/enemies/CoinBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/side/dodge/DodgeEnemy.h"
#include "game/side/dodge/DodgeStage.h"
#include "game/stages/ShipBase.h"

namespace game {

namespace {

// A person's pace: about one press every tenth of a second.
constexpr float kPressInterval = 0.1f;
// Rows that far below the ship are behind it.
constexpr float kPassed = 0.9f;

using Lanes = std::array<bool, DodgeStage::kLanes>;

struct Row {
  Lanes blocked{};
  float arrival = 1e9f;  // seconds until the row reaches the ship
};

}  // namespace

void DodgePlay::BeginVisit(StageBase& /*stage*/) { sinceLastPress_ = kPressInterval; }

void DodgePlay::Play(StageBase& base, float dt) {
  // The play table hands each play its own kind of stage.
  auto& stage = static_cast<DodgeStage&>(base);
  sinceLastPress_ += dt;
  if (sinceLastPress_ < kPressInterval) return;
  const int target = ChooseLane(stage);
  if (target == stage.currentPos) return;
  sinceLastPress_ = 0.0f;
  if (target < stage.currentPos) {
    stage.PressLeft();
    stage.ReleaseLeft();
  } else {
    stage.PressRight();
    stage.ReleaseRight();
  }
}

int DodgePlay::ChooseLane(const DodgeStage& stage) const {
  LevelHub* hub = LevelHub::Instance();
  const float shipY = stage.ship->transform()->position().y;
  const float fallSpeed = hub->configLevel->dodgeParams.enemy_obstacle_speed * hub->SpeedFactor();
  // The next two rows still ahead of the ship (or on it).
  Row next, after;
  for (const EnemyBase* e : stage.stageData->activeEnemies) {
    const float y = e->transform()->position().y;
    if (y < shipY - kPassed) continue;
    Row row;
    row.arrival = (y - shipY) / std::max(e->enemyData.speed * hub->SpeedFactor(), 0.01f);
    for (const EnemyPiece* piece : e->pieces)
      if (piece && piece->IsAlive())
        row.blocked[static_cast<size_t>(stage.LaneAt(piece->transform()->position().x))] = true;
    if (row.arrival < next.arrival) {
      after = next;
      next = row;
    } else if (row.arrival < after.arrival) {
      after = row;
    }
  }
  // A coin that arrives before the next row, or with it in an open lane, is worth the trip.
  Lanes coin{};
  for (const CoinBase* c : stage.stageData->activeCoins) {
    const glm::vec3 p = c->transform()->position();
    if (p.y < shipY - 0.3f) continue;
    const float arrival = (p.y - shipY) / std::max(fallSpeed, 0.01f);
    if (arrival < next.arrival + 0.3f) coin[static_cast<size_t>(stage.LaneAt(p.x))] = true;
  }

  // Seconds a one-lane step takes.
  const float laneTime =
      (stage.LaneX(1) - stage.LaneX(0)) / std::max(stage.speed * hub->SpeedFactor(), 0.01f);
  const int from = stage.currentPos;
  int best = from;
  float bestCost = 1e9f;
  for (int lane = 0; lane < DodgeStage::kLanes; ++lane) {
    if (next.blocked[static_cast<size_t>(lane)]) continue;
    const int steps = std::abs(lane - from);
    // Too close to cross blocked lanes on the way: the row would catch the ship mid-step.
    const float crossing = static_cast<float>(steps) * laneTime + 0.15f;
    if (next.arrival < crossing + 0.2f) {
      bool clear = true;
      for (int l = std::min(lane, from); l <= std::max(lane, from); ++l)
        clear = clear && !next.blocked[static_cast<size_t>(l)];
      if (!clear) continue;
    }
    float cost = static_cast<float>(steps);
    if (after.blocked[static_cast<size_t>(lane)]) cost += 0.6f;
    if (coin[static_cast<size_t>(lane)]) cost -= 1.5f;
    if (cost < bestCost) {
      bestCost = cost;
      best = lane;
    }
  }
  return best;
}

}  // namespace game
