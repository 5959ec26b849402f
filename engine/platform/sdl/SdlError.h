#pragma once

#include <stdexcept>

namespace engine {

// The desktop backend could not start (no video driver, no GL context). The message says what
// failed and SDL's reason; the program prints it and exits with status 2.
class SdlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
