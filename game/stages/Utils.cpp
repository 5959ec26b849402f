#include "game/stages/Utils.h"

#include <cstddef>
#include <utility>

#include "engine/core/Random.h"
#include "game/stages/EnemyPattern.h"

namespace game {

void Utils::ShufflePatternsList(std::vector<EnemyPattern>& list) {
  const int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i) {
    // Range's upper end is exclusive: 0 .. n - 2. An empty range (n = 1) gives 0.
    const int j = engine::Random::Range(0, n - 1);
    if (i != j) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
  }
}

}  // namespace game
