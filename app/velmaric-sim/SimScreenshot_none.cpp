#include "app/velmaric-sim/SimScreenshot.h"

// Builds without the desktop backend (no SDL or GL) have nothing to draw with.
struct SimScreenshot::Context {};

SimScreenshot::SimScreenshot() = default;
SimScreenshot::~SimScreenshot() = default;

bool SimScreenshot::Take(engine::RenderSystem&, const std::string&, int, std::string& error) {
  error = "this build has no GL renderer, so it cannot take screenshots";
  return false;
}
