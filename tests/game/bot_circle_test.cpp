// How the computer player weighs a hold on the circle stage. The weighing skips every turn that
// cannot bring a flier near the ship; these check it against the plain way of asking every hold
// at every frame, so a skipped turn that would have touched shows as a different choice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "game/dev/CirclePlay.h"

namespace game {
namespace {

using Flier = CirclePlay::Flier;
using Field = CirclePlay::Field;

constexpr float kDegrees = 57.29578f;
constexpr float kFrame = 1.0f / 30.0f;

// Every hold, every frame of every crossing, in the same float arithmetic.
int WeighEveryHold(const Field& field, const std::vector<Flier>& saws,
                   const std::vector<Flier>& coins) {
  const float pending = static_cast<float>(field.holding) * field.frameTurn;
  auto meets = [&](const Flier& f, int frames) {
    if (f.speed <= 0.0f) return 0.0f;
    const float arrival = (field.radius - f.distance) / f.speed;
    const float crossing = f.reach / f.speed;
    if (arrival + crossing < 0.0f || arrival - crossing > CirclePlay::kHorizon) return 0.0f;
    for (float t = std::max(arrival - crossing, 0.0f); t <= arrival + crossing; t += kFrame) {
      const float done =
          std::clamp(std::floor(t / kFrame), 0.0f, std::fabs(static_cast<float>(frames)));
      const float turn = pending + (frames < 0 ? -done : done) * field.frameTurn;
      const float r = f.distance + f.speed * t;
      const float apart = (f.angle + turn - field.shipAngle) / kDegrees;
      if (r * r + field.radius * field.radius - 2.0f * r * field.radius * std::cos(apart) <
          f.reach * f.reach)
        return 1.0f / (0.25f + std::max(arrival, 0.0f));
    }
    return 0.0f;
  };
  int best = 0;
  float bestCost = 1e9f;
  for (int n = -CirclePlay::kMostFrames; n <= CirclePlay::kMostFrames; ++n) {
    float cost = 0.01f * static_cast<float>(std::abs(n));
    if (field.holding != 0 && n != 0 && (n > 0) != (field.holding > 0)) cost += 0.05f;
    for (const Flier& saw : saws) cost += 10.0f * meets(saw, n);
    for (const Flier& coin : coins) cost -= 0.5f * meets(coin, n);
    if (cost < bestCost) {
      bestCost = cost;
      best = n;
    }
  }
  return best;
}

TEST(CirclePlay, TurnsAwayFromASawAndWaitsWhenNothingComes) {
  const Field field{4.0f, 90.0f, 6.0f, 0};
  EXPECT_EQ(CirclePlay::Weigh(field, {}, {}), 0);
  // Straight at the ship, half a second out: any hold short of taking it out of the way meets it.
  const std::vector<Flier> saw{{90.0f, 2.0f, 4.0f, 1.1f}};
  const int hold = CirclePlay::Weigh(field, saw, {});
  EXPECT_NE(hold, 0);
  EXPECT_EQ(hold, WeighEveryHold(field, saw, {}));
  // A coin 30 degrees further round is brought to the ship by turning the field back (right).
  const std::vector<Flier> coin{{120.0f, 2.0f, 4.0f, 0.8f}};
  EXPECT_EQ(CirclePlay::Weigh(field, {}, coin), WeighEveryHold(field, {}, coin));
  EXPECT_LT(CirclePlay::Weigh(field, {}, coin), 0);
}

// Random fields of the stage's sizes and some beyond them: fliers aimed near the ship so that
// many holds are touched, grazing ones at the edge of reach, fliers already past or crossing
// now, still ones, and turns from none to a wide one, held either way or not at all.
TEST(CirclePlay, ChoosesTheHoldThatAskingEveryHoldChooses) {
  std::mt19937 random(20261225);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  int turned = 0;
  for (int round = 0; round < 4000; ++round) {
    Field field;
    field.radius = uniform(0.5f, 7.0f);
    field.shipAngle = uniform(-180.0f, 180.0f);
    const float turns[] = {0.0f, 6.0f, 6.0f * uniform(0.5f, 2.5f), -6.0f, 40.0f};
    field.frameTurn = turns[round % 5];
    field.holding = static_cast<int>(random() % 3) - 1;
    auto make = [&](int count, float reachLo, float reachHi) {
      std::vector<Flier> out;
      for (int i = 0; i < count; ++i) {
        Flier f;
        const int kind = static_cast<int>(random() % 4);
        f.angle = kind == 0 ? uniform(-180.0f, 180.0f)
                            : field.shipAngle + uniform(-40.0f, 40.0f) + 360.0f * (kind - 2);
        f.distance = uniform(0.0f, field.radius + 1.5f);
        f.speed = random() % 10 == 0 ? 0.0f : uniform(0.3f, 9.0f);
        f.reach = uniform(reachLo, reachHi);
        out.push_back(f);
      }
      return out;
    };
    const std::vector<Flier> saws = make(static_cast<int>(random() % 25), 0.6f, 1.6f);
    const std::vector<Flier> coins = make(static_cast<int>(random() % 8), 0.3f, 0.9f);
    const int expected = WeighEveryHold(field, saws, coins);
    turned += expected != 0;
    ASSERT_EQ(CirclePlay::Weigh(field, saws, coins), expected) << "round " << round;
  }
  // The fields must make it choose: most of them ask for some turn.
  EXPECT_GT(turned, 1000);
}

}  // namespace
}  // namespace game
