#pragma once

namespace game {

// The six languages every text exists in. The save stores the number, so the order is fixed.
enum class TextLanguage : int {
  EN = 0,
  ES = 1,
  PT = 2,
  RU = 3,
  JA = 4,
  CH = 5,  // Simplified Chinese
};

inline constexpr int kTextLanguageCount = 6;

}  // namespace game
