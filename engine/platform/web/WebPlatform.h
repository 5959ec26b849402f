#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/Platform.h"
#include "engine/platform/SocialService.h"

namespace engine {

class WebAudioOutput;
class WebInput;

struct WebPlatformOptions {
  // The page's canvas.
  std::string canvas = "#canvas";
  // The localStorage item holding the preference table.
  std::string storageItem = "velmaric/prefs.json";
  // The localStorage item of the on-device achievements and leaderboards.
  std::string socialItem = "velmaric/social.json";
};

// The browser backend: a WebGL 1 context on the page's canvas, whose backing store follows the
// canvas's CSS size times the device pixel ratio (checked every frame, so resizes and turns of
// the phone rebuild it); touch, mouse and keys; the safe area from the page's CSS
// env(safe-area-inset-*); the language from navigator.languages; preferences in localStorage;
// Web Audio. Going to the background (visibilitychange, pagehide) releases input, suspends the
// sound, makes hasFocus() false and calls the background handler, where the program saves.
//
// The browser drives the frames: RunFrames hands it a callback and returns.
class WebPlatform : public Platform {
 public:
  // Throws WebError when the canvas has no WebGL 1 context.
  explicit WebPlatform(const WebPlatformOptions& options = {});
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;
  ~WebPlatform() override;

  double Now() override;
  void PollEvents(InputState& input) override;
  RuntimePlatform Identity() const override { return RuntimePlatform::Web; }
  std::string DeviceLanguage() const override { return language_; }
  std::string PersistentDataPath() const override { return "/home/web_user/"; }
  PreferenceBackend& Preferences() override { return *preferences_; }
  SocialService& Social() override { return *social_; }
  // The letterboxed playfield, not the canvas: what the game lays itself out in.
  glm::ivec2 ScreenSize() const override { return {viewport_.z, viewport_.w}; }
  glm::vec4 SafeArea() const override { return safeArea_; }
  void SetTargetFrameRate(int fps) override { targetFrameRate_ = fps; }
  void Quit() override { quitRequested_ = true; }
  bool QuitRequested() const override { return quitRequested_; }
  bool hasFocus() const override { return visible_; }

  // Where the playfield goes in a canvas of the given size; called at once and on every change.
  using ViewportResolver = std::function<glm::ivec4(glm::ivec2 drawableSize)>;
  void SetViewportResolver(ViewportResolver resolver);
  // Called when the page goes to the background or away.
  void SetBackgroundHandler(std::function<void()> handler) { background_ = std::move(handler); }
  // Called when the page comes back.
  void SetForegroundHandler(std::function<void()> handler) { foreground_ = std::move(handler); }
  // Called with false when the browser takes the WebGL context away (a GPU reset, a phone
  // short of memory) and with true once it gives it back, empty of every GL object: what draws
  // lets its GL objects go on loss and builds them anew on return. The page asks for the
  // context back; until then frames run and nothing draws.
  void SetContextHandler(std::function<void(bool restored)> handler) {
    contextHandler_ = std::move(handler);
  }
  // Runs `frame` once per display refresh, no faster than the target frame rate, until Quit.
  // Returns at once; the browser calls back.
  void RunFrames(std::function<void()> frame);
  // The page shows the message instead of the canvas.
  static void ShowFatalError(const std::string& message);

  WebAudioOutput* audio() { return audio_.get(); }
  const std::string& glDescription() const { return glDescription_; }
  glm::ivec2 drawableSize() const { return drawable_; }
  // The canvas's size in CSS pixels.
  glm::vec2 cssSize() const { return css_; }

  // The browser's callbacks, public for the C glue only.
  void Frame();
  void VisibilityChanged(bool visible);
  void ContextChanged(bool restored);

 private:
  void RefreshGeometry(bool force);

  std::string canvas_;
  std::unique_ptr<WebInput> input_;
  std::unique_ptr<WebAudioOutput> audio_;
  std::unique_ptr<PreferenceBackend> preferences_;
  std::unique_ptr<SocialService> social_;
  ViewportResolver resolver_;
  std::function<void()> background_;
  std::function<void()> foreground_;
  std::function<void()> frame_;
  std::function<void(bool)> contextHandler_;
  std::string language_;
  std::string glDescription_;
  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  glm::vec2 css_{0.0f};
  glm::ivec2 drawable_{0};
  glm::ivec4 viewport_{0};
  glm::vec4 safeArea_{0.0f};
  glm::vec4 insets_{0.0f};  // CSS pixels: top, right, bottom, left
  double lastFrame_ = -1.0;
  int targetFrameRate_ = -1;
  bool visible_ = true;
  bool quitRequested_ = false;
};

}  // namespace engine
