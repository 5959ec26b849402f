#pragma once

#include <nlohmann/json.hpp>

namespace game {

// The run state as the simulator's --dump shows it: the level logic's flags, the current stage,
// both records field by field, the saved record as it stands in the store, and the panels that
// are up. Null in a scene without a level logic.
class LevelStateReport {
 public:
  static constexpr const char* kSection = "level";

  static void Dump(nlohmann::ordered_json& out);
  static nlohmann::ordered_json MatchDataJson(const class MatchData& m);
};

}  // namespace game
