#pragma once

#include <cstdint>

namespace base {

// Every motion an enter or leave transition can play, one list for the three transition
// components. It is the mesh component's designer numbering, which has them all; the leave
// names (shrink) share the grow slots.
enum class TransitionMotion : int32_t {
  fade = 0,
  left = 1,
  right = 2,
  down = 3,
  up = 4,
  front = 5,
  back = 6,
  grow = 7,
  shrink = 7,
  growX = 8,
  shrinkX = 8,
  growY = 9,
  shrinkY = 9,
  growZ = 10,
  shrinkZ = 10,
  rotateX = 11,
  rotateX_CC = 12,
  rotateY = 13,
  rotateY_CC = 14,
  rotateZ = 15,
  rotateZ_CC = 16,
};

// The designer numbering of the flat objects (sprites, UI), for enter and leave alike: they have
// no depth motions, so it skips front, back and growZ.
enum class FlatTransitionType : int32_t {
  fade = 0,
  left = 1,
  right = 2,
  down = 3,
  up = 4,
  grow = 5,
  shrink = 5,
  growX = 6,
  shrinkX = 6,
  growY = 7,
  shrinkY = 7,
  rotateX = 8,
  rotateX_CC = 9,
  rotateY = 10,
  rotateY_CC = 11,
  rotateZ = 12,
  rotateZ_CC = 13,
};

// A flat designer value as a motion; values outside 0..13 have none (fade).
inline TransitionMotion FlatTransitionMotion(int value) {
  constexpr TransitionMotion kFlat[] = {
      TransitionMotion::fade,       TransitionMotion::left,       TransitionMotion::right,
      TransitionMotion::down,       TransitionMotion::up,         TransitionMotion::grow,
      TransitionMotion::growX,      TransitionMotion::growY,      TransitionMotion::rotateX,
      TransitionMotion::rotateX_CC, TransitionMotion::rotateY,    TransitionMotion::rotateY_CC,
      TransitionMotion::rotateZ,    TransitionMotion::rotateZ_CC,
  };
  return value >= 0 && value < 14 ? kFlat[value] : TransitionMotion::fade;
}

inline TransitionMotion MeshTransitionMotion(int value) {
  return value >= 0 && value <= 16 ? static_cast<TransitionMotion>(value) : TransitionMotion::fade;
}

}  // namespace base
