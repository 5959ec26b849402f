/*
 * Draws random divisions by rejection, repeating each draw until it hits one whose used flag is
 * still clear. Both random deals share those flags, so mixed calls draw from one deal, while the
 * ordered count only steps currentCount on from a random start.
 */
#include "base/utilities/BaseRandomizer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace base {

BaseRandomizer::BaseRandomizer(int divisions) : divs(divisions) {
  used.assign(static_cast<size_t>(std::max(0, divs)), false);
  Reset();
}

void BaseRandomizer::Reset() {
  currentCount = engine::Random::Range(0, divs);
  std::fill(used.begin(), used.end(), false);
  lastRobin = -1;
}

bool BaseRandomizer::AllUsed() const {
  return std::all_of(used.begin(), used.end(), [](bool u) { return u; });
}

int BaseRandomizer::GetRandomDivision() {
  if (divs < 1) return 0;
  if (AllUsed()) Reset();
  int r;
  do {
    r = engine::Random::Range(0, divs);
  } while (used[static_cast<size_t>(r)]);
  used[static_cast<size_t>(r)] = true;
  return r;
}

int BaseRandomizer::GetRoundRobin() {
  if (divs < 1) return 0;
  // Read before Reset, which sets lastRobin to -1 and would lose the value the new deal must not
  // open with.
  const int closedLastDeal = lastRobin;
  const bool newDeal = AllUsed();
  if (newDeal) Reset();
  int r;
  // With a single division the repeat is unavoidable; without the divs > 1 test this loop would
  // never end.
  do {
    r = engine::Random::Range(0, divs);
  } while (used[static_cast<size_t>(r)] || (newDeal && divs > 1 && r == closedLastDeal));
  used[static_cast<size_t>(r)] = true;
  lastRobin = r;
  return r;
}

int BaseRandomizer::GetOrderedDivision() {
  currentCount = divs < 1 ? 0 : (currentCount + 1) % divs;
  return currentCount;
}

float BaseRandomizer::GetCummulativeDistributionHigh(float f) {
  return 1.0f - std::exp(-engine::Random::Range(0.0f, f));
}

float BaseRandomizer::GetCummulativeDistributionLow(float f) {
  return std::exp(-engine::Random::Range(0.0f, f));
}

}  // namespace base
