/*
 * Connects a component to the engine that runs it. SetEnabled keeps running_ in step with the
 * engine's running list, while routines and delayed calls go to the engine's schedulers with this
 * component as their owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

// A component can be destroyed when no engine is left, and Current would then throw. Unregistering
// clears the slot in the running list that would otherwise point at freed memory.
Component::~Component() {
  if (Engine::HasCurrent()) {
    Engine& e = Engine::Current();
    if (routineCount_ > 0) e.routines().StopAll(this);
    if (invokeCount_ > 0) e.invokes().Cancel(this);
    if (running_) e.UnregisterRunning(this);
  }
}

void Component::Destroy(GameObject* object) { Engine::Current().DestroyLater(object); }

void Component::Destroy(Component* component) { Engine::Current().DestroyLater(component); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object only the flag changes; GameObject::RefreshActive reads it on activation.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  Engine& e = Engine::Current();
  if (enabled && !running_) {
    // Set before the hook, so an OnEnable that disables its own component still gets the matching
    // OnDisable.
    running_ = true;
    e.RegisterRunning(this);
    OnEnable();
  } else if (!enabled && running_) {
    running_ = false;
    e.UnregisterRunning(this);
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return {};
  return Engine::Current().routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Component::StopAllRoutines() { Engine::Current().routines().StopAll(this); }

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
  Engine::Current().invokes().Add(this, std::move(name), delay, 0.0, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float repeatRate,
                                std::function<void()> call) {
  // A zero or negative rate becomes 0.0, the value Invoke passes.
  Engine::Current().invokes().Add(this, std::move(name), delay, repeatRate > 0 ? repeatRate : 0.0,
                                  std::move(call));
}

void Component::CancelInvoke() { Engine::Current().invokes().Cancel(this); }

void Component::CancelInvoke(std::string_view name) {
  Engine::Current().invokes().Cancel(this, name);
}

bool Component::IsInvoking() const { return invokeCount_ > 0; }

bool Component::IsInvoking(std::string_view name) const {
  return Engine::Current().invokes().IsInvoking(this, name);
}

}  // namespace engine
