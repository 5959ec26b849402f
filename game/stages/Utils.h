#pragma once

#include <vector>

namespace game {

class EnemyPattern;

// The game's own small helpers.
class Utils {
 public:
  // Reorders the list in place: for each i, swap entries i and j with j drawn from 0 to n - 2
  // (0 when n is 1) from the gameplay stream. The last index is never drawn, as in the design
  // the balance was tuned with; the resulting order breaks the ties of pattern selection.
  static void ShufflePatternsList(std::vector<EnemyPattern>& list);
};

}  // namespace game
