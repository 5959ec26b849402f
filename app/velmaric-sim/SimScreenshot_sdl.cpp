#include <filesystem>

#include "app/velmaric-sim/SimScreenshot.h"
#include "engine/platform/sdl/SdlError.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"

// The desktop backend in its offscreen mode only lends its GL context here: the run itself
// stays on the headless platform's simulated clock.
struct SimScreenshot::Context {
  // The renderer goes first: it frees its GL objects while the context is still there.
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<engine::GlRenderer> renderer;
  ~Context() { renderer.reset(); }
};

SimScreenshot::SimScreenshot() = default;
SimScreenshot::~SimScreenshot() = default;

bool SimScreenshot::Take(engine::RenderSystem& render, const std::string& path, int scale,
                         std::string& error) {
  if (!context_) {
    try {
      engine::SdlPlatformOptions options;
      options.offscreen = true;
      options.audio = false;
      options.windowSize = {64, 64};
      options.dataFolder = std::filesystem::temp_directory_path().string();
      auto context = std::make_unique<Context>();
      context->platform = std::make_unique<engine::SdlPlatform>(options);
      context->renderer = std::make_unique<engine::GlRenderer>();
      if (!context->renderer->Init()) {
        error = "cannot draw the screenshot: " + context->renderer->lastError();
        return false;
      }
      context_ = std::move(context);
    } catch (const engine::SdlError& e) {
      error = std::string("cannot make an offscreen GL context for the screenshot: ") + e.what();
      return false;
    }
  }
  render.SetRenderer(context_->renderer.get());
  bool ok = render.Screenshot(path, scale, error);
  render.SetRenderer(nullptr);
  return ok;
}
