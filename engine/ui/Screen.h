#pragma once

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"

namespace engine {

// The screen the game draws on, as the current platform reports it: the letterboxed playfield
// in pixels, origin at the bottom left (pointer positions use the same pixels). The safe area
// is the part no notch, rounded corner or home indicator covers; desktop reports the whole
// screen unless told otherwise. Canvas::safeArea() gives the same rectangle in canvas units.
class Screen {
 public:
  static int width();
  static int height();
  static glm::ivec2 size();
  static Rect safeArea();
};

}  // namespace engine
