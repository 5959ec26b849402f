#pragma once

#include <memory>
#include <string>

#include "app/velmaric/DesktopOptions.h"
#include "engine/input/InputScript.h"

namespace engine {
class Assets;
class AudioMixer;
class Engine;
class EventSystem;
class GlRenderer;
class Physics2D;
class RenderSystem;
class SdlPlatform;
}  // namespace engine

namespace velmaric {

// Everything the desktop game runs on, built in dependency order and torn down in reverse:
// the window and GL context, the asset set, the engine with its systems (physics, rendering,
// the UI's pointer events), then the first scene. New systems join in Start() at their place in
// that order.
//
// Failures at start-up throw: engine::SdlError (no video, no GL context), engine::DataError (a
// broken data file or a missing asset) or StartupError (anything else that stops the game
// before its first frame). main() prints the message and exits with status 2.
class DesktopApp {
 public:
  explicit DesktopApp(const DesktopOptions& options, const char* argv0);
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;
  ~DesktopApp();

  // The frame loop: one Engine::Tick and one present per frame until the game or the window
  // quits, or until the screenshot is written. Returns the exit status.
  int Run();

 private:
  void Start(const char* argv0);
  // Lets go of what the platform calls back into (the audio source, the viewport resolver).
  void Detach();
  void LoadFirstScene();
  int TakeScreenshot();

  DesktopOptions options_;
  // Declared in construction order and destroyed bottom-up: the systems let go of the scene
  // objects before the engine destroys them, the renderer frees its GL objects while the
  // context still exists, and sprites outlive everything that draws them.
  std::unique_ptr<engine::SdlPlatform> platform_;
  std::unique_ptr<engine::Assets> assets_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Physics2D> physics_;
  std::unique_ptr<engine::AudioMixer> audio_;
  std::unique_ptr<engine::GlRenderer> renderer_;
  std::unique_ptr<engine::RenderSystem> render_;
  std::unique_ptr<engine::EventSystem> events_;
  engine::InputScript script_;
};

}  // namespace velmaric
