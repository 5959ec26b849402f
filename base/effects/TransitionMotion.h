#pragma once

#include <cstdint>

namespace base {

// Every motion an enter or leave transition can play, one list for the three transition
// components. Each component maps its own designer numbering onto it; the list is numbered like
// the mesh component's, which has them all. The leave names (shrink) share the grow slots.
enum class TransitionMotion : int32_t {
  fade = 0,
  left = 1,
  right = 2,
  down = 3,
  up = 4,
  front = 5,
  back = 6,
  grow = 7,
  growX = 8,
  growY = 9,
  growZ = 10,
  rotateX = 11,
  rotateX_CC = 12,
  rotateY = 13,
  rotateY_CC = 14,
  rotateZ = 15,
  rotateZ_CC = 16,
};

// The flat objects (sprites, UI) have no depth motions; their designer values skip front, back
// and growZ. Values outside 0..13 have no motion.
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
