#include "game/dev/DodgePlay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/config/ConfigLevel.h"
#include "game/dev/BotHands.h"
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
// Rows within this height of the ship can touch it: half a piece and the ship's reach.
constexpr float kReach = 0.85f;

using Lanes = std::array<bool, DodgeStage::kLanes>;

struct Row {
  Lanes blocked{};
  float arrival = 1e9f;  // seconds until the row reaches the ship
};

}  // namespace

void DodgePlay::BeginVisit(StageBase& stage, BotHands& hands) {
  SideStagePlay::BeginVisit(stage, hands);
  sinceLastPress_ = kPressInterval;
}

void DodgePlay::Play(StageBase& base, BotHands& hands, float dt) {
  // The play table hands each play its own kind of stage.
  auto& stage = static_cast<DodgeStage&>(base);
  sinceLastPress_ += dt;
  if (sinceLastPress_ < kPressInterval) return;
  const int target = ChooseLane(stage);
  if (target == stage.currentPos) return;
  sinceLastPress_ = 0.0f;
  hands.Tap(target < stage.currentPos ? BotHands::kLeft : BotHands::kRight);
}

int DodgePlay::ChooseLane(const DodgeStage& stage) const {
  LevelHub* hub = LevelHub::Instance();
  const float shipY = stage.ship->transform()->position().y;
  const float fallSpeed = hub->configLevel->dodgeParams.enemy_obstacle_speed * hub->SpeedFactor();
  // Rows level with the ship now (passing it), and the next two still to come.
  Lanes passing{};
  Row next, after;
  for (const EnemyBase* e : stage.stageData->activeEnemies) {
    const float y = e->transform()->position().y;
    if (y < shipY - kReach) continue;
    Row row;
    // Until its pieces can first touch the ship.
    row.arrival = (y - shipY - kReach) / std::max(e->enemyData.speed * hub->SpeedFactor(), 0.01f);
    for (const EnemyPiece* piece : e->pieces)
      if (piece && piece->IsAlive())
        row.blocked[static_cast<size_t>(stage.LaneAt(piece->transform()->position().x))] = true;
    if (y <= shipY + kReach) {
      for (size_t l = 0; l < passing.size(); ++l) passing[l] = passing[l] || row.blocked[l];
    } else if (row.arrival < next.arrival) {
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
  auto clear = [from](const Lanes& blocked, int to) {
    for (int l = std::min(to, from); l <= std::max(to, from); ++l)
      if (blocked[static_cast<size_t>(l)]) return false;
    return true;
  };
  int best = from;
  float bestCost = 1e9f;
  for (int lane = 0; lane < DodgeStage::kLanes; ++lane) {
    if (next.blocked[static_cast<size_t>(lane)]) continue;
    // Never through a row that is level with the ship.
    if (!clear(passing, lane)) continue;
    const int steps = std::abs(lane - from);
    // Too close to get there first: only a way through open lanes is worth starting.
    const float crossing = static_cast<float>(steps) * laneTime + 0.05f;
    if (next.arrival < crossing && !clear(next.blocked, lane)) continue;
    float cost = static_cast<float>(steps);
    // A lane the row after shuts can trap the ship between two rows: look one row ahead.
    if (after.blocked[static_cast<size_t>(lane)]) cost += 2.5f;
    if (coin[static_cast<size_t>(lane)]) cost -= 1.5f;
    if (cost < bestCost) {
      bestCost = cost;
      best = lane;
    }
  }
  return best;
}

}  // namespace game
