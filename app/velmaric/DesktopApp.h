#pragma once

#include <memory>
#include <string>

#include "app/boot/GameBoot.h"
#include "app/boot/RunLog.h"
#include "app/replay/Replay.h"
#include "app/replay/ReplaySession.h"
#include "app/velmaric/DesktopOptions.h"
#include "app/velmaric/StatsOverlay.h"
#include "engine/input/InputScript.h"

namespace engine {
class GlRenderer;
class SdlPlatform;
}  // namespace engine

namespace velmaric {

// Everything the desktop game runs on, built in dependency order and torn down in reverse:
// the window and GL context, the GL renderer, the game's boot (assets, engine, systems; new
// systems join there), then the first scene.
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

  // The frame loop until the game or the window quits, the screenshot is written or the
  // replay has played. The game steps in fixed frames of 1/30 s, as many as the wall clock
  // owes (engine::FrameSteps), and each batch is presented once. Returns the exit status.
  int Run();

 private:
  void Start(const char* argv0);
  // Lets go of what the platform calls back into (the audio source, the viewport resolver).
  void Detach();
  void LoadFirstScene();
  // After the first frame (and after the pages are brought in again): every atlas page on the
  // GPU and its CPU copy freed.
  void ReleaseAtlasPixels();
  // After each presented frame: a window grown past what the atlas pages were packed for gets
  // pages of the resolution it now shows, in the same textures (a stall of a frame or two).
  void FitAtlasToWindow();
  // Takes the run's options from the replay, before anything is built from them.
  void ApplyReplay();
  // After each frame: the recording, the replay's checks, the screenshot. An exit status
  // when the program is done, else -1.
  int AfterFrame(long frame);
  int Finish(int status);
  int TakeScreenshot();

  DesktopOptions options_;
  RunLog runLog_;
  // Declared in construction order and destroyed bottom-up: the game lets go of the renderer
  // before it goes, and the renderer frees its GL objects while the context still exists.
  std::unique_ptr<engine::SdlPlatform> platform_;
  std::unique_ptr<engine::GlRenderer> renderer_;
  std::unique_ptr<GameBoot> boot_;
  std::unique_ptr<StatsOverlay> stats_;
  engine::InputScript script_;
  std::optional<Replay> replay_;
  engine::PreferenceRead startingSave_;
  engine::PreferenceRead startingSocial_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<ReplayPlayer> player_;
  bool atlasGrowthFailed_ = false;
};

}  // namespace velmaric
