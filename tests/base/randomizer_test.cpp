/*
 * Checks how divisions are dealt out in random, round-robin and fixed order, and the ranges of two
 * random distributions. The generator is seeded first, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "base/utilities/BaseRandomizer.h"
#include "engine/core/Random.h"

using base::BaseRandomizer;

namespace {

TEST(RandomizerTest, RoundRobinDealsEachDivisionOncePerDealAndNeverRepeatsAcrossDeals) {
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    engine::Random::InitState(seed);
    BaseRandomizer r(3);
    // No division is -1, so the very first draw passes the repeat check.
    int previous = -1;
    for (int deal = 0; deal < 10; ++deal) {
      std::set<int> seen;
      for (int i = 0; i < 3; ++i) {
        int v = r.GetRoundRobin();
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        // previous lives outside the deal loop, so the last draw of one deal is also compared with
        // the first of the next.
        EXPECT_NE(v, previous) << "seed " << seed << " deal " << deal;
        EXPECT_EQ(r.lastRobin, v);
        seen.insert(v);
        previous = v;
      }
      EXPECT_EQ(seen.size(), 3u) << "a deal holds every division once";
    }
  }
}

TEST(RandomizerTest, RandomAndOrderedDivisionsAndDegenerateSizes) {
  engine::Random::InitState(3);
  BaseRandomizer r(4);
  std::set<int> seen;
  for (int i = 0; i < 4; ++i) seen.insert(r.GetRandomDivision());
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(r.AllUsed());
  r.GetRandomDivision();  // a full deal starts over
  EXPECT_FALSE(r.AllUsed());

  // 3 is the last of four divisions, so the ordered deal wraps round to 0.
  r.currentCount = 3;
  EXPECT_EQ(r.GetOrderedDivision(), 0);
  EXPECT_EQ(r.GetOrderedDivision(), 1);

  BaseRandomizer empty(0);
  EXPECT_TRUE(empty.AllUsed());
  EXPECT_EQ(empty.GetRandomDivision(), 0);
  EXPECT_EQ(empty.GetRoundRobin(), 0);
  BaseRandomizer one(1);
  EXPECT_EQ(one.GetRoundRobin(), 0);
  EXPECT_EQ(one.GetRoundRobin(), 0) << "a single division may follow itself";
}

TEST(RandomizerTest, CumulativeDistributionsStayInTheirRanges) {
  engine::Random::InitState(9);
  for (int i = 0; i < 200; ++i) {
    float high = BaseRandomizer::GetCummulativeDistributionHigh(2.0f);
    float low = BaseRandomizer::GetCummulativeDistributionLow(2.0f);
    EXPECT_GE(high, 0.0f);
    // For 2 the bounds are 1 - exp(-2) = 0.865 and exp(-2) = 0.135, with a little slack for float
    // rounding.
    EXPECT_LE(high, 1.0f - std::exp(-2.0f) + 1e-6f);
    EXPECT_GE(low, std::exp(-2.0f) - 1e-6f);
    EXPECT_LE(low, 1.0f);
  }
}

}  // namespace
