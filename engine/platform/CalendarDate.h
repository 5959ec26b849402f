#pragma once

#include <string>

namespace engine {

// Today's local date as "YYYY-MM-DD", written beside achievements and scores for the player to
// read. Nothing the game decides depends on it; the headless backend is given its date instead.
std::string LocalCalendarDate();

}  // namespace engine
