#include "app/velmaric/DesktopApp.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/velmaric/StartupError.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/DataError.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "engine/platform/FrameSteps.h"
#include "engine/platform/sdl/SdlAudioOutput.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/social/DeviceSocialService.h"
#include "game/dev/BotPlayer.h"
#include "game/dev/DesignerStart.h"
#include "game/dev/EnemyGallery.h"

namespace velmaric {
namespace {

// The game's own frame rate; screenshots step a clock by exactly this much per frame.
constexpr double kFrameTime = 1.0 / 30.0;

// Taken while the program's statics are built, before main: the start the first frame is
// measured from (the time exec and the dynamic loader take comes before it).
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();

// The art is drawn pixel for pixel on a 1080x1920 playfield (100 sprite pixels per world unit,
// 19.2 units tall).
constexpr int kArtPlayfieldHeight = 1920;

// Halvings of the atlas a window can take without drawing any sprite larger than its pages
// hold it: one for a playfield (the largest 9:16 part of the window) of half the art's height
// or less. Asked at start and again whenever the window has grown (FitAtlasToWindow).
int AtlasReductionFor(glm::ivec2 drawable, int screenshotScale) {
  if (screenshotScale > 1 || drawable.x <= 0 || drawable.y <= 0) return 0;
  const int playfield = std::min(drawable.y, drawable.x * 16 / 9);
  return playfield * 2 <= kArtPlayfieldHeight ? 1 : 0;
}

void ReportFirstFrame(std::chrono::steady_clock::time_point shown) {
  const double ms = std::chrono::duration<double, std::milli>(shown - kProgramStart).count();
  char text[64];
  std::snprintf(text, sizeof text, "first frame shown %.0f ms after start", ms);
  engine::Log::Info(text);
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

void DesktopApp::ApplyReplay() {
  replay_ = Replay::Load(options_.replay);
  const Replay::Start& s = replay_->start;
  options_.scene = s.scene;
  options_.seed = s.seed;
  options_.startText = s.start;
  if (!s.start.empty()) {
    std::string error;
    options_.start = game::DesignerStart::Parse(s.start, error);
    if (!options_.start) throw engine::DataError(options_.replay, "/start/start", error);
  }
  if (!s.gallery.empty()) game::EnemyGallery::SetRequestedKind(s.gallery);
  options_.language = s.language;
  options_.develop = s.develop;
  // The window the run was recorded in (a headless run's screen), unless asked otherwise:
  // pointer positions are scaled to the playfield it gets.
  if (!options_.sizeGiven) options_.windowSize = s.window.x > 0 ? s.window : s.screen;
}

void DesktopApp::Start(const char* argv0) {
  if (!options_.replay.empty()) ApplyReplay();
  engine::Application::developMode = options_.develop;
  if (std::string error; !options_.analytics.empty() && !runLog_.Open(options_.analytics, error))
    throw StartupError("--analytics: " + error);

  engine::SdlPlatformOptions p;
  p.windowSize = options_.windowSize;
  p.fullscreen = options_.fullscreen;
  p.offscreen = options_.offscreen;
  p.dataFolder = options_.prefs;
  p.language = options_.language;
  p.safeArea = options_.safeArea;
  p.unpaced = !options_.screenshot.empty();
  platform_ = std::make_unique<engine::SdlPlatform>(p);
  engine::Log::Info(platform_->glDescription());
  if (replay_) {
    // The replay's own save, in memory: the player's save is neither read nor written.
    platform_->UsePreferences(Replay::Restore(replay_->save));
    platform_->UseSocialService(
        std::make_unique<engine::DeviceSocialService>(Replay::Restore(replay_->social)));
    platform_->MuteInput(true);
    platform_->OverrideFocus(true);
  }
  // The save as the run finds it, before the game reads it.
  if (!options_.record.empty()) {
    startingSave_ = platform_->Preferences().Read();
    if (auto* social = dynamic_cast<engine::DeviceSocialService*>(&platform_->Social()))
      startingSocial_ = social->backend().Read();
  }

  renderer_ = std::make_unique<engine::GlRenderer>();
  if (!renderer_->Init())
    throw StartupError("cannot start the GL renderer: " + renderer_->lastError());

  BootOptions boot;
  boot.dataRoot = options_.dataRoot;
  boot.assetRoot = options_.assetRoot;
  boot.argv0 = argv0;
  boot.cacheFolder = GameBoot::UserCacheFolder();
  boot.soundsInBackground = true;
  boot.atlasReduction = AtlasReductionFor(platform_->drawableSize(), options_.scale);
  boot.seed = options_.seed;
  boot_ = std::make_unique<GameBoot>(*platform_, boot);
  if (!boot_->cacheReport().line.empty()) engine::Log::Info(boot_->cacheReport().line);
  boot_->render().SetRenderer(renderer_.get());
  if (engine::SdlAudioOutput* out = platform_->audio())
    out->SetSource(
        [mixer = &boot_->audio()](float* samples, int frames) { mixer->Mix(samples, frames); });
  platform_->SetViewportResolver([render = &boot_->render()](glm::ivec2 drawable) {
    render->SetFramebufferSize(drawable);
    return render->viewport();
  });

  LoadFirstScene();
  stats_ = std::make_unique<StatsOverlay>(boot_->engine(), *renderer_);
  if (options_.stats) stats_->SetVisible(true);
}

void DesktopApp::LoadFirstScene() {
  if (!options_.input.empty()) {
    script_ = engine::InputScript::Load(options_.input);
    boot_->engine().SetInputFeed(
        [this](engine::InputState& in) { script_.Apply(engine::Time::frameCount(), in); });
  }
  engine::SceneManager& scenes = boot_->engine().scenes();
  scenes.LoadSceneImmediate(scenes.UseSceneArgument(options_.scene));
  if (options_.bot) game::BotPlayer::Attach();
  if (options_.start) game::DesignerStart::Attach(*options_.start);

  if (!options_.record.empty()) {
    Replay::Start start;
    start.scene = options_.scene;
    start.seed = options_.seed;
    start.start = options_.startText;
    start.language = platform_->DeviceLanguage();
    start.develop = options_.develop;
    start.bot = options_.bot;
    start.window = options_.windowSize;
    recorder_ = std::make_unique<ReplayRecorder>(boot_->engine(), *platform_, start, startingSave_,
                                                 startingSocial_, "velmaric");
  }
  if (replay_) {
    ReplayPlayer::Window window;
    window.setFocus = [platform = platform_.get()](bool focused) {
      platform->OverrideFocus(focused);
    };
    window.currentScreen = [platform = platform_.get()] { return platform->ScreenSize(); };
    player_ = std::make_unique<ReplayPlayer>(boot_->engine(), *replay_, window);
  }
}

int DesktopApp::Run() {
  engine::FrameSteps steps(kFrameTime);
  long frame = 0;
  while (!platform_->QuitRequested()) {
    // Screenshots step one frame per loop as fast as they can; play steps what the clock owes.
    const int due = options_.screenshot.empty() ? steps.Due(platform_->WallClock()) : 1;
    if (due == 0) {
      engine::SdlPlatform::Sleep(steps.UntilNext(platform_->WallClock()));
      continue;
    }
    for (int i = 0; i < due && !platform_->QuitRequested(); ++i) {
      platform_->Advance(kFrameTime);
      boot_->engine().Tick();
      if (int status = AfterFrame(++frame); status >= 0) return Finish(status);
    }
    platform_->Present();
    if (options_.develop && engine::Input::GetKeyDown(engine::Key::F12))
      stats_->SetVisible(!stats_->visible());
    stats_->AfterFrame();
    if (frame == 1) {
      ReportFirstFrame(platform_->lastSwap());
      ReleaseAtlasPixels();
    }
    FitAtlasToWindow();
  }
  return Finish(player_ && !player_->Finish(static_cast<int>(frame)) ? 1 : 0);
}

int DesktopApp::AfterFrame(long frame) {
  if (recorder_) recorder_->AfterFrame();
  if (player_ && (!player_->AfterFrame() || player_->done()))
    return player_->Finish(static_cast<int>(frame)) ? 0 : 1;
  if (!options_.screenshot.empty() && frame >= options_.afterFrames) return TakeScreenshot();
  return -1;
}

int DesktopApp::Finish(int status) {
  if (recorder_) {
    std::string error;
    if (!recorder_->Finish(options_.record, error)) {
      std::fprintf(stderr, "velmaric: %s\n", error.c_str());
      return 2;
    }
  }
  if (player_) {
    if (status == 1)
      std::fprintf(stderr, "velmaric: replay %s: %s\n", options_.replay.c_str(),
                   player_->mismatch().c_str());
    else
      engine::Log::Info("replay " + options_.replay +
                        " matches: " + std::to_string(replay_->frames) + " frames, state " +
                        Replay::HashText(replay_->hash));
  }
  return status;
}

void DesktopApp::ReleaseAtlasPixels() {
  // The desktop's context lives as long as the program, so the atlas pages need no CPU copy
  // once the GPU has them (the web keeps its copy to rebuild a lost context). The first frame
  // has uploaded the pages it draws; the others go up now, after it.
  for (const auto& texture : boot_->assets().textures())
    if (texture->fixed) renderer_->UploadAndRelease(*texture);
  // Loading leaves the heap full of freed buffers; hand those pages back to the system.
  malloc_trim(0);
}

void DesktopApp::FitAtlasToWindow() {
  engine::Assets& assets = boot_->assets();
  const glm::ivec2 drawable = platform_->drawableSize();
  const int wanted = AtlasReductionFor(drawable, options_.scale);
  // Only growth matters: a window that shrinks again keeps the sharper pages.
  if (atlasGrowthFailed_ || wanted >= assets.atlasReduction()) return;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  const engine::CacheReport report = assets.SetAtlasReduction(wanted);
  if (assets.atlasReduction() != wanted) {
    // Tried once: the pages drawn so far stay, and further resizes do not stall on it again.
    atlasGrowthFailed_ = true;
    engine::Log::Error(report.line);
    return;
  }
  const Clock::time_point loaded = Clock::now();
  // The textures are the same; they go up again now, and their CPU copies with them.
  ReleaseAtlasPixels();
  const auto ms = [](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
  };
  char timing[128];
  std::snprintf(timing, sizeof timing,
                " for a %dx%d window in %.0f ms (%.0f ms loading, %.0f ms uploading)", drawable.x,
                drawable.y, ms(Clock::now() - started), ms(loaded - started),
                ms(Clock::now() - loaded));
  std::string line = report.line;
  const size_t semicolon = line.find(';');
  line.insert(semicolon == std::string::npos ? line.size() : semicolon, timing);
  if (report.routine)
    engine::Log::Info(line);
  else
    engine::Log::Error(line);
}

int DesktopApp::TakeScreenshot() {
  std::string error;
  if (!boot_->render().Screenshot(options_.screenshot, options_.scale, error)) {
    std::fprintf(stderr, "velmaric: %s\n", error.c_str());
    return 1;
  }
  engine::Log::Info("screenshot written to " + options_.screenshot);
  return 0;
}

}  // namespace velmaric
