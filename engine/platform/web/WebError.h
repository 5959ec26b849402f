#pragma once

#include <stdexcept>

namespace engine {

// The browser cannot run the game (no WebGL 1 context). The program shows the message on the
// page instead of the canvas.
class WebError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
