#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Invoke.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"

namespace engine {

class Component;
class GameObject;
class Platform;
class PreferenceStore;
class Scene;
class SceneManager;

// A subsystem the frame loop drives besides components: physics, rendering, audio, the UI
// event system. Each hook is called at its place in the frame.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the FixedUpdate of all components, once per fixed step.
  virtual void FixedStep(float /*dt*/) {}
  // Early in the frame, after input is polled (the UI event system routes pointers here).
  virtual void PreUpdate() {}
  // After routines and delayed calls: late work such as layout.
  virtual void LateUpdate() {}
  // Last in the frame: draw.
  virtual void Render() {}
};

// The runtime: one per process at a time, reachable as Engine::Current(). What designer data
// needs (the component registry, the templates, the scene files) is engine/data's Catalog,
// made right after the engine. The frame loop is Tick(), called by the backend once per frame:
//   poll input; the main-thread queue; fixed steps while the fixed timeline lags scaled time
//   (FixedUpdate of every component, then each system's FixedStep: physics and its trigger events);
//   Update of every component; due routines; due delayed calls; LateUpdate of components and
//   systems; render; deferred destruction; a pending scene switch.
class Engine {
 public:
  explicit Engine(Platform& platform, uint64_t seed = 1);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  static Engine& Current();
  static bool HasCurrent();

  void Tick();

  Platform& platform() { return platform_; }
  InputState& input() { return input_; }
  RoutineScheduler& routines() { return routines_; }
  InvokeScheduler& invokes() { return invokes_; }
  SceneManager& scenes() { return *scenes_; }
  PreferenceStore& preferences() { return *preferences_; }
  // Answers of platform services and other work for the main thread, run once a frame after
  // input.
  MainThreadQueue& mainThread() { return mainThread_; }

  // Extra input delivered every frame right after the platform's own events: scripted runs and
  // replays feed the game through here on any backend.
  void SetInputFeed(std::function<void(InputState&)> feed) { inputFeed_ = std::move(feed); }
  // Input for the start of the next frame, after the platform's events and the feed's: a
  // computer player presses through here, so its presses reach the game (and a replay's
  // recorder) exactly the way a person's do.
  void QueueInput(const InputEvent& event) { queuedInput_.push_back(event); }

  // Systems are not owned; they unregister themselves before they die.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  void DestroyLater(GameObject* object);
  void DestroyLater(Component* component);
  // Runs the deferred destructions now (also done at the end of every frame).
  void FlushDestroyed();

  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps);
  bool quitting() const { return quitting_; }
  void Quit();

  // Bookkeeping used by GameObject and Component.
  void RegisterRunning(Component* c);
  void UnregisterRunning(Component* c);
  size_t runningCount() const { return running_.size() - runningHoles_; }

 private:
  void RunPendingStarts();
  void CompactRunning();
  void UpdateTime();

  Platform& platform_;
  InputState input_;
  RoutineScheduler routines_;
  InvokeScheduler invokes_;
  MainThreadQueue mainThread_;
  std::unique_ptr<PreferenceStore> preferences_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<EngineSystem*> systems_;
  std::function<void(InputState&)> inputFeed_;
  std::vector<InputEvent> queuedInput_;
  std::vector<InputEvent> deliveringInput_;

  std::vector<Component*> running_;
  size_t runningHoles_ = 0;
  int iterating_ = 0;
  std::vector<Component*> pendingStart_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;

  double lastClock_ = 0;
  double startClock_ = 0;
  int targetFrameRate_ = -1;
  bool quitting_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
