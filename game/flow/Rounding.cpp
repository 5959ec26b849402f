#include "game/flow/Rounding.h"

#include <cmath>

namespace game {

double Rounding::HalfEven(double value) {
  if (!std::isfinite(value)) return value;
  double down = std::floor(value);
  double rest = value - down;
  if (rest > 0.5) return down + 1.0;
  if (rest < 0.5) return down;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

int Rounding::HalfEvenInt(double value) {
  // Out of range is a bug upstream; saturate instead of leaving it undefined.
  if (std::isnan(value)) return 0;
  double r = HalfEven(value);
  if (r >= 2147483647.0) return 2147483647;
  if (r <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(r);
}

}  // namespace game
