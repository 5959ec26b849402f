#pragma once

#include <optional>
#include <string_view>

namespace game {

// The four stages a run moves between. Side stages are dealt as 1 + a randomizer draw, so the
// numbers are fixed.
enum class StageType : int {
  MAIN = 0,
  DODGE = 1,
  MIRROR = 2,
  CIRCLE = 3,
};

// "MAIN", "DODGE", "MIRROR" or "CIRCLE", as logs and tools spell the stages.
constexpr const char* StageTypeName(StageType type) {
  switch (type) {
    case StageType::MAIN:
      return "MAIN";
    case StageType::DODGE:
      return "DODGE";
    case StageType::MIRROR:
      return "MIRROR";
    case StageType::CIRCLE:
      return "CIRCLE";
  }
  return "?";
}

// The stage a lower-case name ("main", "dodge", "mirror", "circle") stands for; none for any
// other text.
constexpr std::optional<StageType> StageTypeFromName(std::string_view name) {
  for (StageType t : {StageType::MAIN, StageType::DODGE, StageType::MIRROR, StageType::CIRCLE}) {
    std::string_view upper = StageTypeName(t);
    if (name.size() != upper.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); ++i) same = same && name[i] == upper[i] - 'A' + 'a';
    if (same) return t;
  }
  return std::nullopt;
}

}  // namespace game
