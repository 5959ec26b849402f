#pragma once

namespace game {

// The game's one rounding rule: to the nearest integer, an exact half to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Written out rather than left to the floating-point
// environment, so a library that changes the rounding mode cannot change a score.
class Rounding {
 public:
  static double HalfEven(double value);
  // For values inside the int range (coins, counts, scores).
  static int HalfEvenInt(double value);
};

}  // namespace game
