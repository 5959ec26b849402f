#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"

namespace fuzz {

// The engine every target runs inside, built once per process: headless, no echo to stderr,
// its catalog with the engine's, base's and game's components registered, the source tree's data as
// the data root and a 1x1 stand-in for every sprite the build makes (so data naming sprites gets
// past the sprite check and on into the code that uses it).
engine::Engine& SharedEngine();

// The fuzzer's bytes as text.
inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
