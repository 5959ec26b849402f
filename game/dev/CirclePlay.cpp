#include "game/dev/CirclePlay.h"

#include <algorithm>
#include <array>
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
// A person's slack: saws are given this much more room, world units.
constexpr float kMargin = 0.2f;
constexpr int kMost = CirclePlay::kMostFrames;
constexpr int kHolds = 2 * kMost + 1;
constexpr double kPi = 3.141592653589793;
constexpr double kTau = 2.0 * kPi;

float Reach(const engine::Collider2D* c, float otherwise) {
  return c ? c->bounds().extents().x : otherwise;
}

// Whether a flier r from the centre touches the ship with the field turned `turn` degrees on.
bool Touches(const CirclePlay::Flier& f, const CirclePlay::Field& field, float r, float turn,
             float reach2) {
  const float radius = field.radius;
  const float apart = (f.angle + turn - field.shipAngle) / kRadiansToDegrees;
  return r * r + radius * radius - 2.0f * r * radius * std::cos(apart) < reach2;
}

// Marks in `hit` (index: frames held + kMost) every hold during which the flier touches the ship
// at some frame while it crosses the ship's circle, the field turning meanwhile, and returns how
// much that weighs (what comes first weighs most), or 0 when it cannot touch at all.
//
// A hold of n frames has turned the field min(k, |n|) frames' worth by frame k, so at frame k
// every hold of k frames or more one way stands where the k-frame hold does: each frame asks
// only about the turns that differ. Of those, only the few that bring the flier's angle near the
// ship's are worked out exactly; the rest are ruled out by a bound kept far wider than float
// rounding, so the marks are those the exact test gives for every hold and frame.
float MarkHits(const CirclePlay::Flier& f, const CirclePlay::Field& field, float pending,
               std::array<bool, kHolds>& hit) {
  hit.fill(false);
  if (f.speed <= 0.0f) return 0.0f;
  const float radius = field.radius;
  const float arrival = (radius - f.distance) / f.speed;
  const float crossing = f.reach / f.speed;
  if (arrival + crossing < 0.0f || arrival - crossing > CirclePlay::kHorizon) return 0.0f;
  const float reach2 = f.reach * f.reach;
  int open = kHolds;  // holds not yet marked
  bool any = false;
  const double step = static_cast<double>(field.frameTurn) / kRadiansToDegrees;
  const double ahead =
      (static_cast<double>(f.angle) + pending - field.shipAngle) / kRadiansToDegrees;
  for (float t = std::max(arrival - crossing, 0.0f); t <= arrival + crossing && open > 0;
       t += kFrame) {
    const float r = f.distance + f.speed * t;
    const float frame = std::max(std::floor(t / kFrame), 0.0f);
    const int top = frame < static_cast<float>(kMost) ? static_cast<int>(frame) : kMost;
    // The turn of j frames (|j| <= top) at this frame, and the holds that stand there.
    auto ask = [&](int j) {
      int lo = j, hi = j;
      if (top == 0) {
        lo = -kMost;
        hi = kMost;
      } else if (j == top) {
        hi = kMost;
      } else if (j == -top) {
        lo = -kMost;
      }
      bool unknown = false;
      for (int n = lo; n <= hi && !unknown; ++n) unknown = !hit[n + kMost];
      if (!unknown) return;
      if (!Touches(f, field, r, pending + static_cast<float>(j) * field.frameTurn, reach2)) return;
      any = true;
      for (int n = lo; n <= hi; ++n)
        if (!hit[n + kMost]) {
          hit[n + kMost] = true;
          --open;
        }
    };
    auto askAll = [&] {
      for (int j = -top; j <= top; ++j) ask(j);
    };
    // The flier can touch only while its angle from the ship is within `half` (radians): there
    // r*r + radius*radius - 2*r*radius*cos(apart) < reach2, widened by far more than rounding.
    const double rd = r;
    const double rr = static_cast<double>(radius);
    const double sum = rd * rd + rr * rr;
    const double twice = 2.0 * rd * rr;
    const double c = (sum - static_cast<double>(reach2) - (1e-4 * sum + 1e-9)) / twice;
    if (c >= 1.0) continue;  // too far in or out for any turn
    const double half = (c > -1.0 ? std::acos(c) : kPi) + 1e-3;
    const double first = ahead - top * step - half;
    const double last = ahead + top * step + half;
    if (!(twice > 1e-12) || !(half < kPi) || !(step > 1e-6) || !std::isfinite(first) ||
        !std::isfinite(last) || last - first > 64.0 * kTau) {
      askAll();
      continue;
    }
    for (double q = std::floor(first / kTau); q * kTau <= last + kTau; ++q) {
      const double from = std::ceil((q * kTau - half - ahead) / step);
      const double to = std::floor((q * kTau + half - ahead) / step);
      const int jlo = static_cast<int>(std::max(from, static_cast<double>(-top)));
      const int jhi = static_cast<int>(std::min(to, static_cast<double>(top)));
      for (int j = jlo; j <= jhi; ++j) ask(j);
    }
  }
  return any ? 1.0f / (0.25f + std::max(arrival, 0.0f)) : 0.0f;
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
  Field field;
  field.radius = glm::distance(ship, centre);
  field.shipAngle = std::atan2(ship.y - centre.y, ship.x - centre.x) * kRadiansToDegrees;
  // A held frame turns the field by this much; a hold of n frames ends that many degrees on.
  field.frameTurn = params.rotateSpeed * speedFactor * kFrame;
  field.holding = holding_;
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
  return Weigh(field, saws_, coins_);
}

int CirclePlay::Weigh(const Field& field, const std::vector<Flier>& saws,
                      const std::vector<Flier>& coins) {
  // What is held now turns the field for one more frame before a change reaches the game; the
  // hold weighed starts after it.
  const float pending = static_cast<float>(field.holding) * field.frameTurn;
  std::array<float, kHolds> cost;
  for (int n = -kMost; n <= kMost; ++n) {
    float& c = cost[n + kMost];
    c = 0.01f * static_cast<float>(std::abs(n));
    // Turning back the other way costs a little, so it does not dither between equals.
    if (field.holding != 0 && n != 0 && (n > 0) != (field.holding > 0)) c += 0.05f;
  }
  // Each flier adds to the holds it meets, saws first, in the order seen.
  std::array<bool, kHolds> hit;
  for (const Flier& saw : saws)
    if (const float weight = MarkHits(saw, field, pending, hit); weight != 0.0f)
      for (int i = 0; i < kHolds; ++i)
        if (hit[i]) cost[i] += 10.0f * weight;
  for (const Flier& coin : coins)
    if (const float weight = MarkHits(coin, field, pending, hit); weight != 0.0f)
      for (int i = 0; i < kHolds; ++i)
        if (hit[i]) cost[i] -= 0.5f * weight;
  int best = 0;
  float bestCost = 1e9f;
  for (int n = -kMost; n <= kMost; ++n)
    if (cost[n + kMost] < bestCost) {
      bestCost = cost[n + kMost];
      best = n;
    }
  return best;
}

}  // namespace game
