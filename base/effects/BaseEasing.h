#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace base {

// The easing curves of the transitions. Pure functions: a start value, an end value and a
// normalised time give the interpolated value. The smooth, back, elastic and bounce curves use
// this game's own constants, which set the feel of every transition.
class BaseEasing {
 public:
  // Stored as integers in designer data: the values never change.
  enum class EasingType : int32_t {
    Linear = 0,
    Smooth = 1,
    EaseInQuad = 2,
    EaseOutQuad = 3,
    EaseInOutQuad = 4,
    EaseInCubic = 5,
    EaseOutCubic = 6,
    EaseInOutCubic = 7,
    EaseInQuart = 8,
    EaseOutQuart = 9,
    EaseInOutQuart = 10,
    EaseInQuint = 11,
    EaseOutQuint = 12,
    EaseInOutQuint = 13,
    EaseInSine = 14,
    EaseOutSine = 15,
    EaseInOutSine = 16,
    EaseInExpo = 17,
    EaseOutExpo = 18,
    EaseInOutExpo = 19,
    EaseInCirc = 20,
    EaseOutCirc = 21,
    EaseInOutCirc = 22,
    EaseInBack = 23,
    EaseOutBack = 24,
    EaseInOutBack = 25,
    EaseInElastic = 26,
    EaseOutElastic = 27,
    EaseInOutElastic = 28,
    EaseInBounce = 29,
    EaseOutBounce = 30,
    EaseInOutBounce = 31,
  };

  static float Ease(EasingType type, float startValue, float endValue, float time);
  static glm::vec3 Ease(EasingType type, const glm::vec3& startValue, const glm::vec3& endValue,
                        float time);
  static glm::vec2 Ease(EasingType type, const glm::vec2& startValue, const glm::vec2& endValue,
                        float time);
};

}  // namespace base
