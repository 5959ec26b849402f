#include "game/dev/MirrorPlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/dev/BotHands.h"
#include "game/enemies/CoinBase.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyPiece.h"
#include "game/flow/LevelHub.h"
#include "game/side/mirror/MirrorShip.h"
#include "game/side/mirror/MirrorStage.h"

namespace game {

namespace {

// Rows that far below the ships are behind them.
constexpr float kPassed = 0.7f;
// Room kept between a ship and a pane.
constexpr float kMargin = 0.06f;
// The distances weighed, this far apart.
constexpr float kGrid = 0.05f;

struct Row {
  // The panes' spans across the screen, as distances from the centre line.
  std::vector<std::pair<float, float>> spans;
  float arrival = 1e9f;  // seconds until the row reaches the ships
  float speed = 1.0f;    // its fall, world units per second
};

float HalfWidth(const engine::Component& c) {
  const auto* collider = c.GetComponent<engine::Collider2D>();
  return collider ? collider->bounds().extents().x : 0.4f;
}

// Whether a ship at this distance on either side clears every pane of the row; the rows are
// mirrored, but a broken pane may leave one side open, so both are looked at.
bool Passes(const Row& row, float distance, float shipHalf) {
  for (const auto& [lo, hi] : row.spans) {
    for (float centre : {-distance, distance})
      if (centre + shipHalf + kMargin > lo && centre - shipHalf - kMargin < hi) return false;
  }
  return true;
}

}  // namespace

void MirrorPlay::Play(StageBase& base, BotHands& hands, float /*dt*/) {
  // The play table hands each play its own kind of stage.
  auto& stage = static_cast<MirrorStage&>(base);
  const float speed = LevelHub::Instance()->configLevel->mirrorParams.expandSpeed *
                      LevelHub::Instance()->SpeedFactor();
  const float frameStep = engine::Time::deltaTime() * speed;
  // What the buttons hold now still moves the pair for a frame before a change reaches the
  // game, so the bot plans from where that frame leaves it.
  const float pending = static_cast<float>(hands.held(BotHands::kRight)) -
                        static_cast<float>(hands.held(BotHands::kLeft));
  const float from = std::clamp(stage.distance + pending * frameStep, stage.minDistance,
                                std::max(stage.minDistance, stage.maxDistance));
  const float target = ChooseDistance(stage, from);
  const float gap = target - from;
  const bool left = gap < -0.5f * frameStep;
  const bool right = gap > 0.5f * frameStep;
  const StageData& data = *stage.stageData;
  hands.Hold(BotHands::kLeft, left, data.leftPressed);
  hands.Hold(BotHands::kRight, right, data.rightPressed);
}

float MirrorPlay::ChooseDistance(const MirrorStage& stage, float from) const {
  LevelHub* hub = LevelHub::Instance();
  const float centre = hub->configUI->screenWidth * 0.5f;
  const float shipY = stage.ship->transform()->position().y;
  const float speedFactor = std::max(hub->SpeedFactor(), 0.01f);
  const float shipHalf = HalfWidth(*stage.part1);

  // The next two rows still ahead of the ships (or on them).
  Row next, after;
  for (const EnemyBase* e : stage.stageData->activeEnemies) {
    const float y = e->transform()->position().y;
    if (y < shipY - kPassed) continue;
    Row row;
    row.speed = e->enemyData.speed * speedFactor;
    row.arrival = (y - shipY) / std::max(row.speed, 0.01f);
    for (const EnemyPiece* piece : e->pieces) {
      if (!piece || !piece->IsAlive()) continue;
      const float x = piece->transform()->position().x - centre;
      const float half = HalfWidth(*piece);
      row.spans.push_back({x - half, x + half});
    }
    if (row.arrival < next.arrival) {
      after = next;
      next = row;
    } else if (row.arrival < after.arrival) {
      after = row;
    }
  }
  // A coin that comes before the next row, or with it, is worth going for.
  std::vector<float> coins;
  const float coinSpeed = hub->configLevel->mirrorParams.enemy_obstacle_speed * speedFactor;
  for (const CoinBase* c : stage.stageData->activeCoins) {
    const glm::vec3 p = c->transform()->position();
    if (p.y < shipY - 0.3f) continue;
    if ((p.y - shipY) / std::max(coinSpeed, 0.01f) < next.arrival + 0.3f)
      coins.push_back(std::fabs(p.x - centre));
  }

  const float moveSpeed = hub->configLevel->mirrorParams.expandSpeed * speedFactor;
  // Seconds from a row's first touch of the ships to its arrival at their height.
  const float touching = (shipHalf + 0.3f) / std::max(next.speed, 0.01f);
  // The distances that pass the row after the next one: the pair waits at the edge nearest
  // them, so that it has the least way to go once the next row is past.
  std::vector<float> afterPasses;
  for (float d = stage.minDistance; d <= stage.maxDistance + 1e-4f; d += kGrid)
    if (Passes(after, std::min(d, stage.maxDistance), shipHalf))
      afterPasses.push_back(std::min(d, stage.maxDistance));
  float best = from;
  float bestCost = 1e9f;
  for (float d = stage.minDistance; d <= stage.maxDistance + 1e-4f; d += kGrid) {
    const float candidate = std::min(d, stage.maxDistance);
    if (!Passes(next, candidate, shipHalf)) continue;
    // The pair sweeps every distance on the way: once the row is on the ships, the way must
    // be clear.
    const float travel = std::fabs(candidate - from) / std::max(moveSpeed, 0.01f);
    if (next.arrival - touching < travel + 0.05f) {
      bool clear = true;
      const float lo = std::min(candidate, from), hi = std::max(candidate, from);
      for (float w = lo; w <= hi && clear; w += kGrid) clear = Passes(next, w, shipHalf);
      if (!clear) continue;
    }
    float cost = std::fabs(candidate - from);
    float afterGap = afterPasses.empty() ? 0.0f : 1e9f;
    for (float a : afterPasses) afterGap = std::min(afterGap, std::fabs(a - candidate));
    cost += 2.0f * afterGap;
    for (float coin : coins)
      if (std::fabs(coin - candidate) < shipHalf) cost -= 1.5f;
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate;
    }
  }
  return best;
}

}  // namespace game
