#pragma once

#include <stdexcept>

namespace velmaric {

// The game cannot start for a reason that is neither bad data nor SDL (the GL renderer would
// not initialise, a screenshot target is missing). main() prints it and exits with status 2.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace velmaric
