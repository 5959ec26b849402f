/*
 * Checks the easing curves against numbers worked out elsewhere, then the places where a plain
 * table says too little. The table test runs every row at five times. The others cover times
 * outside 0 to 1, the joins between the branches of a curve, and the vector forms, which must
 * agree with the scalar one.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "base/effects/BaseEasing.h"

using base::BaseEasing;
using E = BaseEasing::EasingType;

namespace {

// Expected values from 2 to 7, worked out from the curves' formulas in double precision by a
// separate script, at t = 0, 0.25, 0.5, 0.75 and 1.
struct Row {
  E type;
  double expected[5];
};
// EaseInQuad at 0.25, for example, is 2 + 5 * 0.0625 = 2.3125. The exponential curves miss their
// ends slightly, and the table keeps that: EaseInExpo starts at 2 + 5 / 1024 = 2.004883, and
// EaseInOutExpo is off by half as much at both ends.
const Row kTable[] = {
    {E::Linear, {2, 3.25, 4.5, 5.75, 7}},
    {E::Smooth, {2, 2.78125, 4.5, 6.21875, 7}},
    {E::EaseInQuad, {2, 2.3125, 3.25, 4.8125, 7}},
    {E::EaseOutQuad, {2, 4.1875, 5.75, 6.6875, 7}},
    {E::EaseInOutQuad, {2, 2.625, 4.5, 6.375, 7}},
    {E::EaseInCubic, {2, 2.078125, 2.625, 4.109375, 7}},
    {E::EaseOutCubic, {2, 4.890625, 6.375, 6.921875, 7}},
    {E::EaseInOutCubic, {2, 2.3125, 4.5, 6.6875, 7}},
    {E::EaseInQuart, {2, 2.019531, 2.3125, 3.582031, 7}},
    {E::EaseOutQuart, {2, 5.417969, 6.6875, 6.980469, 7}},
    {E::EaseInOutQuart, {2, 2.15625, 4.5, 6.84375, 7}},
    {E::EaseInQuint, {2, 2.004883, 2.15625, 3.186523, 7}},
    {E::EaseOutQuint, {2, 5.813477, 6.84375, 6.995117, 7}},
    {E::EaseInOutQuint, {2, 2.078125, 4.5, 6.921875, 7}},
    {E::EaseInSine, {2, 2.380602, 3.464466, 5.086583, 7}},
    {E::EaseOutSine, {2, 3.913417, 5.535534, 6.619398, 7}},
    {E::EaseInOutSine, {2, 2.732233, 4.5, 6.267767, 7}},
    {E::EaseInExpo, {2.004883, 2.027621, 2.15625, 2.883883, 7}},
    {E::EaseOutExpo, {2, 6.116117, 6.84375, 6.972379, 6.995117}},
    {E::EaseInOutExpo, {2.002441, 2.078125, 4.5, 6.921875, 6.997559}},
    {E::EaseInCirc, {2, 2.158771, 2.669873, 3.692811, 7}},
    {E::EaseOutCirc, {2, 5.307189, 6.330127, 6.841229, 7}},
    {E::EaseInOutCirc, {2, 2.334936, 4.5, 6.665064, 7}},
    {E::EaseInBack, {2, 1.679317, 1.561512, 2.912952, 7}},
    {E::EaseOutBack, {2, 6.087048, 7.438487, 7.320683, 7}},
    {E::EaseInOutBack, {2, 1.53125, 4.5, 7.46875, 7}},
    {E::EaseInElastic, {2, 1.992526, 2.220971, 0.5383937, 7}},
    {E::EaseOutElastic, {2, 8.461606, 6.779029, 7.007474, 7}},
    {E::EaseInOutElastic, {2, 2.110485, 4.5, 6.889515, 7}},
    {E::EaseInBounce, {2, 2.084562, 2.441942, 3.633204, 7}},
    {E::EaseOutBounce, {2, 5.366796, 6.558058, 6.915438, 7}},
    {E::EaseInOutBounce, {2, 2.441942, 4.5, 6.558058, 7}},
};

TEST(EasingTest, EveryCurveMatchesItsFormulaAtFivePoints) {
  // These times are exact in binary, so float and double work from the same input.
  const float times[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (const Row& row : kTable) {
    for (int i = 0; i < 5; ++i) {
      // The tolerance covers the table's rounded decimals and the float arithmetic, yet is far
      // smaller than the 0.002 by which the exponential curves miss their ends.
      EXPECT_NEAR(BaseEasing::Ease(row.type, 2.0f, 7.0f, times[i]), row.expected[i], 2e-5)
          << "curve " << static_cast<int>(row.type) << " at t = " << times[i];
    }
  }
}

// At time 2 EaseInQuad runs on to 2 + 5 * 4 = 22, so a caller that may overshoot must clamp the
// time itself. An unknown type at one half gives the linear 4.5.
TEST(EasingTest, OnlyLinearAndSmoothClampTime) {
  EXPECT_FLOAT_EQ(BaseEasing::Ease(E::Linear, 2, 7, 1.5f), 7.0f);
  EXPECT_FLOAT_EQ(BaseEasing::Ease(E::Linear, 2, 7, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(BaseEasing::Ease(E::Smooth, 2, 7, 3.0f), 7.0f);
  EXPECT_FLOAT_EQ(BaseEasing::Ease(E::EaseInQuad, 2, 7, 2.0f), 22.0f);  // b + 4c
  EXPECT_FLOAT_EQ(BaseEasing::Ease(static_cast<E>(99), 2, 7, 0.5f), 4.5f)
      << "unknown types ease linearly";
}

TEST(EasingTest, BoundariesTakeTheOtherwiseBranch) {
  // The back curve meets itself at one half; the elastic one jumps at 0.45 and 0.55.
  EXPECT_NEAR(BaseEasing::Ease(E::EaseInOutBack, 0, 1, 0.5f), 0.5f, 1e-6);
  // Just below one half the other branch is taken, and it has to arrive at the same value.
  EXPECT_NEAR(BaseEasing::Ease(E::EaseInOutBack, 0, 1, 0.4999999f), 0.5f, 1e-5);
  // 0.45f is just below 0.45 in double precision, so it still takes the first branch; the next
  // float up takes the middle one.
  const double pi = 3.14159265358979;
  // The two neighbouring floats give about 0.0513 and 0.0592. That jump is far larger than the
  // tolerance, so taking the wrong branch cannot pass.
  float first = 0.45f, middle = std::nextafter(0.45f, 1.0f);
  EXPECT_NEAR(BaseEasing::Ease(E::EaseInOutElastic, 0, 1, first),
              8 * std::pow(first, 4) * std::sin(9 * pi * first), 1e-5);
  EXPECT_NEAR(BaseEasing::Ease(E::EaseInOutElastic, 0, 1, middle),
              0.5 + 0.75 * std::sin(4 * pi * middle), 1e-5);
  // 0.55f is slightly above 0.55 in double precision, so it already belongs to the last branch.
  float last = 0.55f;
  EXPECT_NEAR(BaseEasing::Ease(E::EaseInOutElastic, 0, 1, last),
              1 - 8 * std::pow(last - 1, 4) * std::sin(9 * pi * last), 1e-5);
}

TEST(EasingTest, VectorFormsEaseEachComponent) {
  // The three ranges differ in start and length, so a mixed-up component would show.
  glm::vec3 a{0, 10, -4}, b{1, 20, 4};
  glm::vec3 r = BaseEasing::Ease(E::EaseOutBounce, a, b, 0.3f);
  for (int i = 0; i < 3; ++i)
    EXPECT_FLOAT_EQ(r[i], BaseEasing::Ease(E::EaseOutBounce, a[i], b[i], 0.3f));
  glm::vec2 r2 = BaseEasing::Ease(E::EaseInOutExpo, glm::vec2(a), glm::vec2(b), 0.7f);
  // The y component runs from 10 to 20, which is what the scalar call repeats.
  EXPECT_FLOAT_EQ(r2.y, BaseEasing::Ease(E::EaseInOutExpo, 10.0f, 20.0f, 0.7f));
}

}  // namespace
