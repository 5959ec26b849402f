/*
 * Turns a start value, an end value and a time into a point on a chosen curve. The scalar overload
 * does the work: it derives a few shared terms from the time, then one formula is picked by type;
 * the vector overloads call it once per component. Only the smooth and linear curves clamp the
 * time, so for the others the caller must keep it within 0..1.
 */
#include "base/effects/BaseEasing.h"

#include <algorithm>
#include <cmath>

namespace base {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// This is 2 to the power x, not x squared: Pow2(-10) is 1/1024.
float Pow2(float x) { return std::exp2(x); }
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

}  // namespace

float BaseEasing::Ease(EasingType type, float startValue, float endValue, float time) {
  // Every step stays in single precision, as the curves were tuned that way.
  const float b = startValue;
  const float c = endValue - startValue;
  const float t = time;
  // Runs from -1 to 0 as time goes from 0 to 1, so the ease-out curves settle on the end value as
  // the d term vanishes.
  const float d = t - 1.0f;
  const float u = 2.0f * t;
  const float h = c / 2.0f;
  switch (type) {
    case EasingType::Smooth: {
      // The blend has zero slope at both ends; at s = 0.25 it is 0.1875 - 0.03125 = 0.15625.
      float s = Clamp01(t);
      float blend = 3.0f * s * s - 2.0f * s * s * s;
      return blend * endValue + (1.0f - blend) * startValue;
    }
    case EasingType::EaseInQuad:
      return b + c * t * t;
    case EasingType::EaseOutQuad:
      return b - c * t * (t - 2.0f);
    case EasingType::EaseInOutQuad: {
      if (u < 1.0f) return b + h * u * u;
      // Second half: at t = 0.75, v is 0.5 and the bracket is 0.5 * -1.5 - 1 = -1.75, which gives
      // b + 0.875c.
      float v = u - 1.0f;
      return b - h * (v * (v - 2.0f) - 1.0f);
    }
    case EasingType::EaseInCubic:
      return b + c * t * t * t;
    case EasingType::EaseOutCubic:
      return b + c * (d * d * d + 1.0f);
    case EasingType::EaseInOutCubic: {
      if (u < 1.0f) return b + h * u * u * u;
      float w = u - 2.0f;
      return b + h * (w * w * w + 2.0f);
    }
    case EasingType::EaseInQuart:
      return b + c * t * t * t * t;
    case EasingType::EaseOutQuart:
      // An even power of d is positive, so the signs differ from the cubic and quintic forms: at t
      // = 0 the bracket is 1 - 1 = 0, which gives b.
      return b - c * (d * d * d * d - 1.0f);
    case EasingType::EaseInOutQuart: {
      if (u < 1.0f) return b + h * u * u * u * u;
      float w = u - 2.0f;
      return b - h * (w * w * w * w - 2.0f);
    }
    case EasingType::EaseInQuint:
      return b + c * t * t * t * t * t;
    case EasingType::EaseOutQuint:
      return b + c * (d * d * d * d * d + 1.0f);
    case EasingType::EaseInOutQuint: {
      if (u < 1.0f) return b + h * u * u * u * u * u;
      float w = u - 2.0f;
      return b + h * (w * w * w * w * w + 2.0f);
    }
    case EasingType::EaseInSine:
      return b + c - c * std::cos(t * kHalfPi);
    case EasingType::EaseOutSine:
      return b + c * std::sin(t * kHalfPi);
    case EasingType::EaseInOutSine:
      return b - h * (std::cos(kPi * t) - 1.0f);
    case EasingType::EaseInExpo:
      return b + c * Pow2(10.0f * d);
    case EasingType::EaseOutExpo:
      return b + c * (1.0f - Pow2(-10.0f * t));
    case EasingType::EaseInOutExpo: {
      float v = u - 1.0f;
      if (u < 1.0f) return b + h * Pow2(10.0f * v);
      return b + h * (2.0f - Pow2(-10.0f * v));
    }
    case EasingType::EaseInCirc:
      // Past a time of 1 the root would be taken of a negative number and the result would be NaN.
      return b - c * (std::sqrt(1.0f - t * t) - 1.0f);
    case EasingType::EaseOutCirc:
      return b + c * std::sqrt(1.0f - d * d);
    case EasingType::EaseInOutCirc: {
      if (u < 1.0f) return b - h * (std::sqrt(1.0f - u * u) - 1.0f);
      float w = u - 2.0f;
      return b + h * (std::sqrt(1.0f - w * w) + 1.0f);
    }
    case EasingType::EaseInBack:
      // The bracket stays negative until t is about 0.63, so the value first backs away from the
      // end value: at t = 0.5 it is about b - 0.088c.
      return b + c * t * t * (2.70158f * t - 1.70158f);
    case EasingType::EaseOutBack:
      return b + c * (d * d * (2.70158f * d + 1.70158f) + 1.0f);
    case EasingType::EaseInOutBack:
      if (t < 0.5f) return b + c * 2.0f * t * t * (7.0f * t - 2.5f);
      return b + c * (2.0f * d * d * (7.0f * d + 2.5f) + 1.0f);
    case EasingType::EaseInElastic:
      return b + c * t * t * t * t * std::sin(4.5f * kPi * t);
    case EasingType::EaseOutElastic:
      return b + c * (1.0f - d * d * d * d * std::cos(4.5f * kPi * t));
    case EasingType::EaseInOutElastic:
      // The first bound is compared in double precision, as tuned.
      if (static_cast<double>(t) < 0.45)
        return b + c * 8.0f * t * t * t * t * std::sin(9.0f * kPi * t);
      if (t < 0.55f) return b + c * (0.5f + 0.75f * std::sin(4.0f * kPi * t));
      return b + c * (1.0f - 8.0f * d * d * d * d * std::sin(9.0f * kPi * t));
    case EasingType::EaseInBounce:
      return b + c * Pow2(6.0f * d) * std::fabs(std::sin(3.5f * kPi * t));
    case EasingType::EaseOutBounce:
      return b + c * (1.0f - Pow2(-6.0f * t) * std::fabs(std::cos(3.5f * kPi * t)));
    case EasingType::EaseInOutBounce:
      // The two halves meet: at t = 0.5 the power is 1/16 and the sine has size 1, so both give b
      // + c/2.
      if (t < 0.5f) return b + c * 8.0f * Pow2(8.0f * d) * std::fabs(std::sin(7.0f * kPi * t));
      return b + c * (1.0f - 8.0f * Pow2(-8.0f * t) * std::fabs(std::sin(7.0f * kPi * t)));
    case EasingType::Linear:
    // A type value outside the enum is treated as linear.
    default:
      return b + c * Clamp01(t);
  }
}

glm::vec3 BaseEasing::Ease(EasingType type, const glm::vec3& startValue, const glm::vec3& endValue,
                           float time) {
  return {Ease(type, startValue.x, endValue.x, time), Ease(type, startValue.y, endValue.y, time),
          Ease(type, startValue.z, endValue.z, time)};
}

glm::vec2 BaseEasing::Ease(EasingType type, const glm::vec2& startValue, const glm::vec2& endValue,
                           float time) {
  return {Ease(type, startValue.x, endValue.x, time), Ease(type, startValue.y, endValue.y, time)};
}

}  // namespace base
