/*
 * Plain value types for one touch; a default-made touch has phase none.
 */
#pragma once

#include <glm/glm.hpp>

namespace base {

enum class BaseTouchPhase { none = 0, began = 1, moved = 2, stationary = 3, ended = 4 };

struct BaseTouchData {
  glm::vec2 position{0.0f};
  BaseTouchPhase phase = BaseTouchPhase::none;
  int fingerIndex = 0;
};

}  // namespace base
