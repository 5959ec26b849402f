#include <filesystem>

#include "app/velmaric-sim/SimScreenshot.h"
#include "engine/platform/sdl/SdlError.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"

// The desktop backend in its offscreen mode only lends its GL context here: the run itself
// stays on the headless platform's simulated clock.
bool SimScreenshot(engine::RenderSystem& render, const std::string& path, int scale,
                   std::string& error) {
  try {
    engine::SdlPlatformOptions options;
    options.offscreen = true;
    options.audio = false;
    options.windowSize = {64, 64};
    options.dataFolder = std::filesystem::temp_directory_path().string();
    engine::SdlPlatform context(options);
    engine::GlRenderer renderer;
    if (!renderer.Init()) {
      error = "cannot draw the screenshot: " + renderer.lastError();
      return false;
    }
    render.SetRenderer(&renderer);
    bool ok = render.Screenshot(path, scale, error);
    render.SetRenderer(nullptr);
    return ok;
  } catch (const engine::SdlError& e) {
    error = std::string("cannot make an offscreen GL context for the screenshot: ") + e.what();
    return false;
  }
}
