#include "app/velmaric/DesktopApp.h"

#include <cstdio>
#include <cstdlib>

#include "app/velmaric/StartupError.h"
#include "base/BaseComponents.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ObjectLoader.h"
#include "engine/input/InputScript.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/sdl/SdlAudioOutput.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRenderer.h"
#include "game/GameComponents.h"
#include "game/dev/BotPlayer.h"
#include "game/dev/DesignerStart.h"

namespace velmaric {
namespace {

// The game's own frame rate; screenshots step a clock by exactly this much per frame.
constexpr double kFrameTime = 1.0 / 30.0;

std::string DefaultDataRoot() {
  if (const char* env = std::getenv("VELMARIC_ROOT")) return env;
  return VELMARIC_SOURCE_ROOT;
}

}  // namespace

DesktopApp::DesktopApp(const DesktopOptions& options, const char* argv0) : options_(options) {
  try {
    Start(argv0);
  } catch (...) {
    // A start that fails half way (a broken scene, say) never reaches the destructor: the
    // audio thread must let go of the mixer before the members go.
    Detach();
    throw;
  }
}

DesktopApp::~DesktopApp() { Detach(); }

void DesktopApp::Detach() {
  // The resolver reaches into the render system, and the audio device into the mixer; both go
  // before the platform.
  if (platform_) platform_->SetViewportResolver(nullptr);
  if (platform_ && platform_->audio()) platform_->audio()->SetSource(nullptr);
}

void DesktopApp::Start(const char* argv0) {
  engine::DataPaths::SetRoot(options_.dataRoot.empty() ? DefaultDataRoot() : options_.dataRoot);
  engine::Application::developMode = options_.develop;

  engine::SdlPlatformOptions p;
  p.windowSize = options_.windowSize;
  p.fullscreen = options_.fullscreen;
  p.offscreen = options_.offscreen;
  p.dataFolder = options_.prefs;
  p.language = options_.language;
  p.safeArea = options_.safeArea;
  if (!options_.screenshot.empty()) p.fixedFrameTime = kFrameTime;
  platform_ = std::make_unique<engine::SdlPlatform>(p);
  engine::Log::Info(platform_->glDescription());

  // Sprites before the engine and its scenes: designer data names sprites, and a load that
  // takes a while should not count as the first frame's time.
  engine::AssetPaths::SetRoot(engine::AssetPaths::Locate(
      options_.assetRoot, engine::AssetPaths::ExecutableDir(argv0), VELMARIC_ASSETS_DIR));
  assets_ = std::make_unique<engine::Assets>();
  assets_->Load(engine::AssetPaths::root());

  engine_ = std::make_unique<engine::Engine>(*platform_, options_.seed);
  base::RegisterComponents(engine_->registry());
  game::RegisterComponents(engine_->registry());
  physics_ = std::make_unique<engine::Physics2D>(*engine_);
  audio_ = std::make_unique<engine::AudioMixer>(*engine_);
  if (engine::SdlAudioOutput* out = platform_->audio())
    out->SetSource(
        [mixer = audio_.get()](float* samples, int frames) { mixer->Mix(samples, frames); });
  // Every sound is synthesised before the first frame, not when a scene first names it.
  engine::SoundLibrary::LoadAll();

  renderer_ = std::make_unique<engine::GlRenderer>();
  if (!renderer_->Init())
    throw StartupError("cannot start the GL renderer: " + renderer_->lastError());
  render_ = std::make_unique<engine::RenderSystem>(*engine_, renderer_.get());
  render_->SetUICollector(engine::CollectUIPass);
  events_ = std::make_unique<engine::EventSystem>(*engine_);
  platform_->SetViewportResolver([this](glm::ivec2 drawable) {
    render_->SetFramebufferSize(drawable);
    return render_->viewport();
  });

  LoadFirstScene();
}

void DesktopApp::LoadFirstScene() {
  if (!options_.input.empty()) {
    script_ = engine::InputScript::Load(options_.input);
    engine_->SetInputFeed(
        [this](engine::InputState& in) { script_.Apply(engine::Time::frameCount(), in); });
  }
  engine_->scenes().LoadSceneImmediate(engine_->scenes().UseSceneArgument(options_.scene));
  if (options_.bot) game::BotPlayer::Attach();
  if (options_.start) game::DesignerStart::Attach(*options_.start);
}

int DesktopApp::Run() {
  for (long frame = 1; !platform_->QuitRequested(); ++frame) {
    engine_->Tick();
    if (!options_.screenshot.empty() && frame >= options_.afterFrames) return TakeScreenshot();
    platform_->Present();
  }
  return 0;
}

int DesktopApp::TakeScreenshot() {
  std::string error;
  if (!render_->Screenshot(options_.screenshot, options_.scale, error)) {
    std::fprintf(stderr, "velmaric: %s\n", error.c_str());
    return 1;
  }
  engine::Log::Info("screenshot written to " + options_.screenshot);
  return 0;
}

}  // namespace velmaric
