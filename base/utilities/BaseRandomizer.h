#pragma once

#include <vector>

namespace base {

// Deals the integers 0 to divs - 1 without repeating any within a deal; a new deal starts once
// every division has come up.
class BaseRandomizer {
 public:
  explicit BaseRandomizer(int divisions);

  void Reset();
  bool AllUsed() const;
  int GetRandomDivision();
  // As GetRandomDivision, remembering the result. A new deal never opens with the division the
  // last one closed with, so the same value never comes twice in a row across deals.
  int GetRoundRobin();
  int GetOrderedDivision();

  // 1 - e^-u and e^-u with u uniform in [0, f].
  static float GetCummulativeDistributionHigh(float f);
  static float GetCummulativeDistributionLow(float f);

  std::vector<bool> used;
  int currentCount = 0;
  int divs = 0;
  int lastRobin = -1;
};

}  // namespace base
