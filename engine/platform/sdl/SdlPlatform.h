#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/platform/Platform.h"
#include "engine/platform/SocialService.h"
#include "engine/platform/sdl/FramePacer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlAudioOutput;
class SdlInputTranslator;

struct SdlPlatformOptions {
  std::string title = "Velmaric";
  // Window size in window coordinates; the drawable is larger on high-DPI screens.
  glm::ivec2 windowSize{540, 960};
  bool fullscreen = false;
  // SDL's offscreen video driver: no window and no X server, the same pixels.
  bool offscreen = false;
  bool audio = true;
  // Skips the ES request and goes straight to the desktop GL 2.1 fallback (drivers whose ES
  // path misbehaves, and the check that the fallback draws).
  bool desktopGl = false;
  // Preferences and user files; empty means SDL's user data folder for the game.
  std::string dataFolder;
  // Overrides the device language (ISO 639-1).
  std::string language;
  // x, y, width, height in playfield pixels from the bottom left; unset means all of it.
  std::optional<glm::vec4> safeArea;
  // Frames as fast as they come: no vsync and no sleeping (screenshots, which step the game
  // clock by a fixed frame time and need not wait for the display).
  bool unpaced = false;
};

// The desktop backend: a resizable portrait window with an OpenGL ES 2.0 context (desktop GL
// 2.1 when the driver offers no ES), vsync or clock pacing, F11 for desktop fullscreen,
// keyboard, mouse, touch and gamepads, the user's language, the user data folder with the
// preference file in it, and the audio device. Nothing in it blocks: the program calls
// Engine::Tick() and then Present() once per frame.
//
// The game's clock (Now()) is not the wall clock: it moves only by Advance, which the program
// calls with the game's fixed frame time before each Tick, as the simulator does. So the game
// steps the same on any display and at any frame rate; WallClock() is what paces the frames.
class SdlPlatform : public Platform {
 public:
  // Throws SdlError when SDL, the window or every GL context fails.
  explicit SdlPlatform(const SdlPlatformOptions& options);
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;
  ~SdlPlatform() override;

  double Now() override { return clock_; }
  void Advance(double seconds) { clock_ += seconds; }
  // Seconds on the monotonic wall clock since the platform started.
  double WallClock() const;
  // Sleeps for about this long (for a loop with no frame due yet).
  static void Sleep(double seconds);
  // Keeps preferences in `backend` instead of the user data folder (a replay plays from the
  // save it recorded and leaves the player's alone). Before the engine is built.
  void UsePreferences(std::unique_ptr<PreferenceBackend> backend);
  // The same for the achievements and leaderboards.
  void UseSocialService(std::unique_ptr<SocialService> service) { social_ = std::move(service); }
  void PollEvents(InputState& input) override;
  RuntimePlatform Identity() const override { return RuntimePlatform::Desktop; }
  std::string DeviceLanguage() const override { return language_; }
  std::string PersistentDataPath() const override { return dataPath_; }
  PreferenceBackend& Preferences() override { return *preferences_; }
  // The on-device service, its records in social.json beside the save.
  SocialService& Social() override { return *social_; }
  // The letterboxed playfield, not the window: what the game lays itself out in.
  glm::ivec2 ScreenSize() const override { return {viewport_.z, viewport_.w}; }
  glm::vec4 SafeArea() const override;
  void SetTargetFrameRate(int fps) override { pacer_.SetTargetFrameRate(fps); }
  void Quit() override { quitRequested_ = true; }
  bool QuitRequested() const override { return quitRequested_; }
  bool hasFocus() const override { return focusOverride_.value_or(focused_); }
  // While a replay plays: the window's keys, pointers and pads go nowhere (its quit and window
  // events still count), and the game sees the focus the replay says, not the window's.
  void MuteInput(bool muted) { inputMuted_ = muted; }
  void OverrideFocus(std::optional<bool> focused) { focusOverride_ = focused; }

  // Where the playfield goes in a drawable of the given size (the render system letterboxes
  // it). Called at once and again whenever the drawable's size changes, before the events
  // that follow are translated. Without one the playfield is the whole drawable.
  using ViewportResolver = std::function<glm::ivec4(glm::ivec2 drawableSize)>;
  void SetViewportResolver(ViewportResolver resolver);

  // Shows the frame drawn since the last call and waits as the pacing asks.
  void Present();
  // When the last Present handed its frame to the window, before any pacing wait.
  std::chrono::steady_clock::time_point lastSwap() const { return lastSwap_; }
  void ToggleFullscreen();

  glm::ivec2 drawableSize() const { return drawable_; }
  glm::ivec4 viewport() const { return viewport_; }
  // OpenGL ES (true) or the desktop GL 2.1 fallback (false).
  bool isGles() const { return gles_; }
  // "OpenGL ES 3.2 Mesa ..., vsync": for the start-up log line.
  const std::string& glDescription() const { return glDescription_; }
  SdlAudioOutput* audio() { return audio_.get(); }
  SDL_Window* window() { return window_; }
  const FramePacer& pacer() const { return pacer_; }

 private:
  void CreateWindowAndContext(const SdlPlatformOptions& options);
  bool TryCreate(const SdlPlatformOptions& options, bool gles);
  void OpenUserData(const SdlPlatformOptions& options);
  void RefreshGeometry(bool force);
  void HandleWindowEvent(const SDL_Event& e, InputState& input);
  void OpenGamepad(int deviceIndex);
  void CloseGamepad(int instanceId);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool gles_ = true;
  std::string glDescription_;
  std::unique_ptr<SdlInputTranslator> translator_;
  std::unique_ptr<SdlAudioOutput> audio_;
  std::unique_ptr<PreferenceBackend> preferences_;
  std::unique_ptr<SocialService> social_;
  std::vector<void*> gamepads_;  // SDL_GameController*
  ViewportResolver resolver_;
  FramePacer pacer_;

  std::string language_;
  std::string dataPath_;
  std::optional<glm::vec4> safeArea_;
  glm::ivec2 windowSize_{0};
  glm::ivec2 drawable_{0};
  glm::ivec4 viewport_{0};
  uint64_t clockStart_ = 0;
  double clock_ = 0;
  bool unpaced_ = false;
  std::chrono::steady_clock::time_point lastSwap_{};
  bool focused_ = true;
  std::optional<bool> focusOverride_;
  bool inputMuted_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
