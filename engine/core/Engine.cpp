/*
 * Runs the frame loop and keeps the lists behind it: running components, components awaiting
 * Start, and objects and components queued for destruction. Registering appends to the running
 * list and unregistering leaves a null hole, so the passes in Tick can go by index while hooks
 * switch components on and off. Destruction is deferred to the end of the frame, around the scene
 * switch.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "engine/platform/Platform.h"

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine::Engine(Platform& platform, uint64_t seed) : platform_(platform) {
  // Engines nest: the destructor puts the previous one back, so they must be destroyed in reverse
  // order of creation.
  previous_ = current;
  current = this;
  Time::state = Time::State{};
  Random::InitState(seed);
  preferences_ = std::make_unique<PreferenceStore>(platform_.Preferences());
  preferences_->MakeCurrent();
  scenes_ = std::make_unique<SceneManager>();
  startClock_ = lastClock_ = platform_.Now();
}

// This engine stays current until the last line, so components destroyed during the teardown can
// still cancel their calls and unregister.
Engine::~Engine() {
  scenes_->UnloadAll();
  routines_.StopEverything();
  invokes_.Clear();
  scenes_.reset();
  preferences_.reset();
  current = previous_;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }

void Engine::RemoveSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::SetTargetFrameRate(int fps) {
  targetFrameRate_ = fps;
  platform_.SetTargetFrameRate(fps);
}

void Engine::Quit() {
  quitting_ = true;
  platform_.Quit();
}

// updateIndex_ remembers the slot, which spares UnregisterRunning a search.
void Engine::RegisterRunning(Component* c) {
  c->updateIndex_ = static_cast<int32_t>(running_.size());
  running_.push_back(c);
  if (!c->started_) pendingStart_.push_back(c);
}

void Engine::UnregisterRunning(Component* c) {
  // A negative index means not listed, so a repeated call does nothing.
  if (c->updateIndex_ < 0) return;
  running_[static_cast<size_t>(c->updateIndex_)] = nullptr;
  c->updateIndex_ = -1;
  ++runningHoles_;
  if (!c->started_) {
    auto it = std::find(pendingStart_.begin(), pendingStart_.end(), c);
    if (it != pendingStart_.end()) *it = nullptr;
  }
  // Pools switch dozens of objects a step: closing the gap each time would walk the whole list
  // per component. The frame loop compacts after each pass; between frames only a list mostly
  // made of holes is worth closing.
  if (iterating_ == 0 && runningHoles_ * 2 > running_.size()) CompactRunning();
}

// Closes the holes in place, keeping the order: [a, null, b, null, c] becomes [a, b, c] with
// indices 0, 1, 2. It must not run during a pass, where shifting entries would make the loop skip
// some.
void Engine::CompactRunning() {
  if (runningHoles_ == 0) return;
  size_t out = 0;
  for (Component* c : running_) {
    if (!c) continue;
    c->updateIndex_ = static_cast<int32_t>(out);
    running_[out++] = c;
  }
  running_.resize(out);
  runningHoles_ = 0;
}

void Engine::RunPendingStarts() {
  // Start may enable further components; those start in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_ || !c->running_) continue;
    // Set before the call, so a Start that disables and re-enables its component does not queue it
    // again.
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void Engine::UpdateTime() {
  Time::State& t = Time::state;
  double now = platform_.Now();
  // lastClock_ takes the unclamped time, so whatever the clamp cuts off a long frame is dropped,
  // not made up later. A clock that steps backwards gives a zero delta.
  double raw = now - lastClock_;
  lastClock_ = now;
  double dt = std::clamp(raw, 0.0, static_cast<double>(Time::kMaxFrameTime));
  t.realtime = now - startClock_;
  t.unscaledDeltaTime = static_cast<float>(dt);
  t.deltaTime = static_cast<float>(dt * t.timeScale);
  t.unscaledTime += dt;
  t.time += dt * t.timeScale;
  ++t.frameCount;
}

void Engine::Tick() {
  UpdateTime();
  input_.BeginFrame();
  platform_.PollEvents(input_);
  if (inputFeed_) inputFeed_(input_);
  // After the swap, input queued by the handlers below collects in the other vector and waits for
  // the next frame.
  deliveringInput_.swap(queuedInput_);
  for (const InputEvent& e : deliveringInput_) input_.Apply(e);
  deliveringInput_.clear();
  mainThread_.RunQueued();
  for (EngineSystem* s : systems_) s->PreUpdate();

  Time::State& t = Time::state;
  // Fixed steps catch the fixed timeline up with scaled time; none run while paused.
  while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-9) {
    // Repeated in each step, because the step before may have enabled components that need Start
    // before their first FixedUpdate.
    RunPendingStarts();
    // With steps of 0.02, fixedTime at 1.00 and time at 1.05, steps run for 1.02 and 1.04; the
    // remaining 0.01 carries over to the next frame.
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    // A non-zero count keeps UnregisterRunning from compacting under the loop. The size is taken
    // once, so components registered during the pass wait for a later one, after their Start.
    ++iterating_;
    for (size_t i = 0, n = running_.size(); i < n; ++i)
      if (Component* c = running_[i]) c->FixedUpdate();
    --iterating_;
    for (EngineSystem* s : systems_) s->FixedStep(t.fixedDeltaTime);
    t.inFixedStep = false;
  }

  RunPendingStarts();
  ++iterating_;
  for (size_t i = 0, n = running_.size(); i < n; ++i)
    if (Component* c = running_[i]) c->Update();
  --iterating_;

  routines_.ResumeDue();
  invokes_.RunDue();

  // Routines and delayed calls may have enabled components, which need Start before LateUpdate.
  RunPendingStarts();
  ++iterating_;
  for (size_t i = 0, n = running_.size(); i < n; ++i)
    if (Component* c = running_[i]) c->LateUpdate();
  --iterating_;
  for (EngineSystem* s : systems_) s->LateUpdate();
  for (EngineSystem* s : systems_) s->Render();

  FlushDestroyed();
  scenes_->ProcessPending();
  // Catches whatever the scene switch queued for destruction.
  FlushDestroyed();
  // Once a frame: the passes skip the holes, and closing them keeps the order of the rest.
  CompactRunning();
}

void Engine::DestroyLater(GameObject* object) {
  if (!object || object->destroyQueued_) return;
  object->destroyQueued_ = true;
  destroyObjects_.push_back(object);
}

void Engine::DestroyLater(Component* component) {
  if (!component) return;
  // Components carry no queued flag, so the list is searched; a second entry would be used after
  // the first had freed the component.
  if (std::find(destroyComponents_.begin(), destroyComponents_.end(), component) ==
      destroyComponents_.end())
    destroyComponents_.push_back(component);
}

namespace {
// A queued child of a queued parent goes down with the parent and must not be destroyed a second
// time.
bool AncestorQueued(const GameObject* g) {
  for (const Transform* p = g->transform().parent(); p; p = p->parent())
    if (p->gameObject()->destroyQueued()) return true;
  return false;
}
}  // namespace

void Engine::FlushDestroyed() {
  // Hooks may queue more destructions, so rounds repeat until both lists are empty. Swapping the
  // lists out lets hooks append without disturbing the loops.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<Component*> components;
    components.swap(destroyComponents_);
    for (Component* c : components) {
      GameObject* g = c->gameObject();
      if (g->destroyQueued()) continue;  // goes with its object
      if (c->running_) {
        // Cleared before the hook, so the component's destructor does not unregister it again.
        c->running_ = false;
        UnregisterRunning(c);
        c->OnDisable();
      }
      if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
      }
      // Looked up after the hooks, since they may have added components and moved the list.
      // Erasing the entry frees the component.
      auto& list = g->components_;
      list.erase(std::find_if(list.begin(), list.end(),
                              [&](const std::unique_ptr<Component>& p) { return p.get() == c; }));
    }

    std::vector<GameObject*> objects;
    objects.swap(destroyObjects_);
    // Picked before any object is destroyed, while the parent links can still be followed.
    std::vector<GameObject*> tops;
    for (GameObject* g : objects)
      if (!AncestorQueued(g)) tops.push_back(g);
    for (GameObject* g : tops) {
      if (Scene* s = g->scene()) s->DestroyImmediate(g);
    }
  }
}

}  // namespace engine
