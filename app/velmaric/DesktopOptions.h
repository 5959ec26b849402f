#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "game/dev/DesignerStart.h"

namespace velmaric {

// The desktop program's command line. Parse stops the program on bad input with one line on
// stderr and status 2, like every other tool of the game.
struct DesktopOptions {
  std::string scene = "splash";
  glm::ivec2 windowSize{540, 960};
  bool fullscreen = false;
  std::optional<glm::vec4> safeArea;
  std::string language;  // empty: the device's
  std::string prefs;     // empty: the user data folder
  uint64_t seed = 1;
  bool develop = false;
  std::string screenshot;  // empty: play until the window closes
  int afterFrames = 30;
  int scale = 1;
  bool offscreen = false;
  std::string dataRoot;   // empty: VELMARIC_ROOT or the source tree
  std::string assetRoot;  // empty: the installed or the build tree's assets
  std::string input;      // scripted input events, empty for none
  bool bot = false;       // a computer player plays
  bool stats = false;     // the frame-time overlay from the start
  std::string analytics;  // run log of the run events, empty for none
  std::optional<game::DesignerStart::Request> start;  // straight into one stage
  std::string startText;                              // the --start request as given
  std::string record;  // write the run as a replay here, empty for none
  std::string replay;  // play this replay back, empty for none
  bool sizeGiven = false;

  static DesktopOptions Parse(int argc, char** argv);
  static std::string Usage();
};

}  // namespace velmaric
