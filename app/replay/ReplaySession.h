#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/replay/Replay.h"

namespace engine {
class Engine;
class Platform;
}  // namespace engine

namespace velmaric {

// One number for the state of the game: the run's state as the simulator's --dump "level"
// report shows it, and the name, activity and transform (exact float bits) of every live
// object of the play and persistent scenes. UI rectangles are laid out in screen pixels, so
// their transforms are left out: the same run on another screen size hashes the same. Objects
// playing sound are left out, as the audio device's clock decides when a sound ends (nothing
// in the game's rules may depend on it), and so is the computer player's own object, as
// replays run without it.
uint64_t GameStateHash(engine::Engine& engine);

// Records a run as it is played. Built before the first frame, after the scene is loaded; it
// watches every input event the engine's input state receives (the platform's, a script's,
// the computer player's), so nothing that reaches the game is missed. The program calls
// AfterFrame after each Engine::Tick and Finish when the run ends.
class ReplayRecorder {
 public:
  ReplayRecorder(engine::Engine& engine, engine::Platform& platform, Replay::Start start,
                 engine::PreferenceRead save, engine::PreferenceRead social, std::string program);
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  ~ReplayRecorder();

  void AfterFrame();
  // Writes the replay, with the frames run and the final hash; false with `error` set when
  // the file cannot be written.
  bool Finish(const std::string& path, std::string& error);

 private:
  engine::Engine& engine_;
  engine::Platform& platform_;
  Replay replay_;
  bool focus_ = true;
  glm::ivec2 screen_{0};
  glm::vec4 safeArea_{0.0f};
};

// Plays a replay back through the engine's input feed, frame by frame, and compares the
// game's state with the recording's at every checkpoint and at the end.
class ReplayPlayer {
 public:
  struct Window {
    // Applied at the start of the frame they were recorded in.
    std::function<void(bool focused)> setFocus;
    std::function<void(glm::ivec2 screen, glm::vec4 safeArea)> setScreen;
    // The screen the replay plays on now, when it is not the one recorded (a desktop window of
    // another size): pointer positions are scaled from the recorded screen to it.
    std::function<glm::ivec2()> currentScreen;
  };

  ReplayPlayer(engine::Engine& engine, const Replay& replay, Window window);
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;
  ~ReplayPlayer();

  // After each Engine::Tick. False once the state differs from the recording's (see
  // mismatch()); the run should stop then.
  bool AfterFrame();
  // Every recorded frame has been played.
  bool done() const;
  // After the last frame, or when the run stopped early: whether the final state is the
  // recorded one. Sets mismatch() when not.
  bool Finish(int framesRun);
  // "the state differs from the recording's at frame 90 (it matched at frame 60)".
  const std::string& mismatch() const { return mismatch_; }

 private:
  void Feed(int frame);

  engine::Engine& engine_;
  const Replay& replay_;
  Window window_;
  // The recorded screen as the replay's own screen events left it.
  glm::ivec2 recordedScreen_{0};
  size_t nextEvent_ = 0;
  size_t nextCheckpoint_ = 0;
  int lastMatch_ = 0;
  std::string mismatch_;
};

}  // namespace velmaric
