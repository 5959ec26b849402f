#pragma once

#include <optional>
#include <string_view>

#include "engine/input/InputState.h"

namespace engine {

// Keys by the names scripts, replays and logs use ("LeftArrow", "A", "Alpha1", "F5", ...).
const char* KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
