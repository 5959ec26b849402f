#pragma once

namespace game {

// The game mode of a run. The style panel pages through them in this order, one entry
// after the tutorial, so the numbers are fixed.
enum class StyleType : int {
  STANDARD = 0,
  LASER = 1,
  ONEDIMENSION = 2,
  PATIENT = 3,
  INFINITE = 4,
};

// The style's name as logs, reports and run logs write it; "?" for a number no style has.
constexpr const char* StyleTypeName(StyleType style) {
  switch (style) {
    case StyleType::STANDARD:
      return "STANDARD";
    case StyleType::LASER:
      return "LASER";
    case StyleType::ONEDIMENSION:
      return "ONEDIMENSION";
    case StyleType::PATIENT:
      return "PATIENT";
    case StyleType::INFINITE:
      return "INFINITE";
  }
  return "?";
}

}  // namespace game
