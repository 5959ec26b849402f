#include "engine/platform/sdl/SdlPlatform.h"

#include <dlfcn.h>
#include <link.h>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/data/JsonDocumentFormat.h"
#include "engine/input/InputState.h"
#include "engine/io/FilePreferenceBackend.h"
#include "engine/io/MemoryPreferenceBackend.h"
#include "engine/platform/CalendarDate.h"
#include "engine/platform/sdl/SdlAudioOutput.h"
#include "engine/platform/sdl/SdlError.h"
#include "engine/platform/sdl/SdlInputTranslator.h"
#include "engine/platform/sdl/SdlLanguage.h"
#include "engine/social/DeviceSocialService.h"

namespace engine {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// SDL unloads the GL driver and the X libraries when it shuts down, and the memory they still
// hold then looks leaked to AddressSanitizer, which can no longer see the pointers to it. Every
// library loaded by now stays loaded until the process ends instead; nothing is lost by that,
// and a leak report from the sanitizer build points at the game again.
void KeepLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name)
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

// Read by LeakSanitizer in the sanitizer build, unused otherwise. SDL's X11 video opens a D-Bus
// connection for input methods and never shuts libdbus down, which keeps one buffer for good.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

// Read by AddressSanitizer in the sanitizer build, unused otherwise. GCC 12's runtime follows
// the thread-local blocks of libraries loaded later (Mesa's) through __tls_get_addr, and where
// it cannot tell a block's bounds it guesses them from an old glibc's block header: when a block
// happens to start 16 bytes into a page it reads two unrelated words as the bounds, and the leak
// check at exit crashes scanning them ("Tracer caught signal 11", "LeakSanitizer has encountered
// a fatal error", exit status 1), in about one start in forty. Those blocks are ordinary heap
// blocks that glibc's thread vector points to, so the leak check still sees what they hold.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

SdlPlatform::SdlPlatform(const SdlPlatformOptions& options)
    : translator_(std::make_unique<SdlInputTranslator>()),
      safeArea_(options.safeArea),
      unpaced_(options.unpaced) {
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Alt-tab out of fullscreen should leave the window where it is, not minimise it.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_Init(kSubsystems) != 0)
    throw SdlError(std::string("cannot start SDL video: ") + SDL_GetError());
  // When the display named in DISPLAY is not there, SDL quietly settles for a driver without
  // windows and the game would run where nobody can see it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  bool windowless =
      driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (!options.offscreen && windowless && !(asked && SDL_strcmp(asked, driver) == 0)) {
    SDL_Quit();
    throw SdlError(std::string("cannot open a window on the display (DISPLAY=") +
                   (SDL_getenv("DISPLAY") ? SDL_getenv("DISPLAY") : "") +
                   "); use --offscreen to run without one");
  }
  // Pads are a nicety: without the subsystem the keyboard, mouse and touch still play.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Info(std::string("gamepads unavailable: ") + SDL_GetError());
  try {
    CreateWindowAndContext(options);
  } catch (...) {
    SDL_Quit();
    throw;
  }
  // The game has no text fields; SDL's default text input would pop up input-method windows.
  SDL_StopTextInput();
  clockStart_ = SDL_GetPerformanceCounter();
  language_ = options.language.empty() ? SdlLanguage::Detect() : options.language;
  OpenUserData(options);
  if (options.audio) audio_ = std::make_unique<SdlAudioOutput>();
  pacer_.SetUnpaced(unpaced_);
  RefreshGeometry(true);
  KeepLoadedLibraries();
}

SdlPlatform::~SdlPlatform() {
  audio_.reset();
  for (void* pad : gamepads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_Quit();
}

void SdlPlatform::CreateWindowAndContext(const SdlPlatformOptions& options) {
  if (!options.desktopGl && TryCreate(options, true)) return;
  std::string esError = options.desktopGl ? "not asked for" : SDL_GetError();
  if (TryCreate(options, false)) {
    if (!options.desktopGl)
      Log::Info("OpenGL ES 2.0 unavailable (" + esError + "); using desktop OpenGL 2.1");
    return;
  }
  std::string glError = SDL_GetError();
  throw SdlError("cannot create an OpenGL ES 2.0 or OpenGL 2.1 context (" +
                 (glError == esError ? glError : esError + "; " + glError) + ")");
}

bool SdlPlatform::TryCreate(const SdlPlatformOptions& options, bool gles) {
  SDL_GL_ResetAttributes();
  if (gles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  } else {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  }
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Sprite masks draw into the stencil buffer.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.windowSize.x, options.windowSize.y, flags);
  if (!window_) return false;
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  gles_ = gles;
  SDL_GL_MakeCurrent(window_, context_);

  // An unpaced run wants its frames as fast as they come, not at the display's.
  bool vsync = false;
  if (options.unpaced)
    SDL_GL_SetSwapInterval(0);
  else
    vsync = SDL_GL_SetSwapInterval(1) == 0;
  SDL_DisplayMode mode{};
  int refresh =
      SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0
          ? mode.refresh_rate
          : 0;
  pacer_.SetVsync(vsync, refresh);

  // Asked for after creation: the driver may give more than was requested (Mesa hands out ES
  // 3.2 for 2.0), and the log should say what the game really runs on.
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* version = getString ? getString(0x1F02 /* GL_VERSION */) : nullptr;
  const unsigned char* renderer = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
  glDescription_ = std::string(version ? reinterpret_cast<const char*>(version)
                                       : (gles ? "OpenGL ES" : "OpenGL")) +
                   " on " +
                   (renderer ? reinterpret_cast<const char*>(renderer) : "an unknown renderer") +
                   ", " + SDL_GetCurrentVideoDriver() + ", " + (vsync ? "vsync" : "no vsync");
  return true;
}

void SdlPlatform::OpenUserData(const SdlPlatformOptions& options) {
  std::string folder = options.dataFolder;
  if (folder.empty()) {
    char* pref = SDL_GetPrefPath("Velmaric", "Velmaric");
    if (pref) {
      folder = pref;
      SDL_free(pref);
    }
  }
  if (folder.empty()) {
    // No home folder to write to: the game still plays, it only forgets when it quits.
    Log::Error(std::string("no user data folder (") + SDL_GetError() +
               "); progress will not be saved");
    dataPath_ = "./";
    preferences_ = std::make_unique<MemoryPreferenceBackend>();
    social_ = std::make_unique<DeviceSocialService>(std::make_unique<MemoryPreferenceBackend>(),
                                                    LocalCalendarDate);
    return;
  }
  dataPath_ = WithSlash(folder);
  auto file = std::make_unique<FilePreferenceBackend>(folder);
  // A save's fsyncs take milliseconds; the frame does not wait for them. The backend finishes
  // the last write when it is destroyed with the platform, which is how the program quits.
  file->WriteInBackground();
  preferences_ = std::move(file);
  auto social = std::make_unique<FilePreferenceBackend>(folder, "social.json",
                                                        JsonDocumentFormat::Instance());
  social->WriteInBackground();
  social_ = std::make_unique<DeviceSocialService>(std::move(social), LocalCalendarDate);
}

double SdlPlatform::WallClock() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - clockStart_) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::Sleep(double seconds) {
  if (seconds > 0) SDL_Delay(static_cast<Uint32>(seconds * 1000.0));
}

void SdlPlatform::UsePreferences(std::unique_ptr<PreferenceBackend> backend) {
  preferences_ = std::move(backend);
}

void SdlPlatform::SetViewportResolver(ViewportResolver resolver) {
  resolver_ = std::move(resolver);
  RefreshGeometry(true);
}

void SdlPlatform::RefreshGeometry(bool force) {
  glm::ivec2 windowSize, drawable;
  SDL_GetWindowSize(window_, &windowSize.x, &windowSize.y);
  SDL_GL_GetDrawableSize(window_, &drawable.x, &drawable.y);
  // A minimised window has no pixels; the game keeps the last picture's geometry meanwhile.
  if (drawable.x <= 0 || drawable.y <= 0) return;
  if (!force && windowSize == windowSize_ && drawable == drawable_) return;
  windowSize_ = windowSize;
  drawable_ = drawable;
  viewport_ = resolver_ ? resolver_(drawable_) : glm::ivec4(0, 0, drawable_.x, drawable_.y);
  translator_->SetGeometry(windowSize_, drawable_, viewport_);
}

glm::vec4 SdlPlatform::SafeArea() const { return safeArea_ ? *safeArea_ : Platform::SafeArea(); }

void SdlPlatform::PollEvents(InputState& gameInput) {
  InputState muted;
  InputState& input = inputMuted_ ? muted : gameInput;
  translator_->BeginPoll();
  // Cheap to ask every frame, and it catches what no event announces (a move to a screen of
  // another pixel density).
  RefreshGeometry(false);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(e, input);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        OpenGamepad(e.cdevice.which);
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        translator_->Translate(e, input);
        CloseGamepad(e.cdevice.which);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) ToggleFullscreen();
        translator_->Translate(e, input);
        break;
      default:
        translator_->Translate(e, input);
        break;
    }
  }
}

void SdlPlatform::HandleWindowEvent(const SDL_Event& e, InputState& input) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys released in another window never reach this one: let go of everything now, or a
      // held button would stay held when the player comes back.
      translator_->ReleaseAll(input);
      focused_ = false;
      // A player who leaves may not come back before the system ends the program.
      preferences_->Flush();
      social_->Flush();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      RefreshGeometry(false);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      quitRequested_ = true;
      break;
    default:
      break;
  }
}

void SdlPlatform::OpenGamepad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Info(std::string("gamepad ignored: ") + SDL_GetError());
    return;
  }
  // SDL reports pads present at start-up as added too; the same pad must not be held twice.
  for (void* p : gamepads_)
    if (p == pad) {
      SDL_GameControllerClose(pad);
      return;
    }
  const char* name = SDL_GameControllerName(pad);
  Log::Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
  gamepads_.push_back(pad);
}

void SdlPlatform::CloseGamepad(int instanceId) {
  SDL_GameController* pad = SDL_GameControllerFromInstanceID(instanceId);
  for (auto it = gamepads_.begin(); it != gamepads_.end(); ++it) {
    if (*it != pad) continue;
    SDL_GameControllerClose(pad);
    gamepads_.erase(it);
    Log::Info("gamepad disconnected");
    return;
  }
}

void SdlPlatform::Present() {
  SDL_GL_SwapWindow(window_);
  lastSwap_ = std::chrono::steady_clock::now();
  Sleep(pacer_.AfterPresent(WallClock()));
}

void SdlPlatform::ToggleFullscreen() {
  bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Info(std::string("fullscreen toggle failed: ") + SDL_GetError());
  RefreshGeometry(false);
}

}  // namespace engine
