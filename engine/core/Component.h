#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider2D;
class FieldVisitor;

// Base of everything attached to a scene object. Hooks are called with the usual engine
// semantics, and only on enabled components of objects active in the hierarchy:
//   Awake        once, when the object is first active (even if the component is disabled)
//   OnEnable     whenever the component becomes active and enabled
//   Start        once, before the first Update or FixedUpdate after the first OnEnable
//   FixedUpdate  once per fixed step;  Update once per frame
//   OnDisable    whenever it stops being active and enabled
//   OnDestroy    when destroyed, if Awake ran
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  // Queues the object (or component) for destruction at the end of the frame.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return &gameObject_->transform(); }
  const std::string& name() const { return gameObject_->name; }
  const std::string& tag() const { return gameObject_->tag; }
  bool CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

  // The designer fields, by their design names. Drives loading, cloning and the debug dump.
  virtual void Fields(FieldVisitor&) {}

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  // After routines and delayed calls of the frame.
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}

  // Lookups.
  template <class T>
  T* GetComponent() const {
    return gameObject_->GetComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
  }

  // Routines. A routine runs synchronously up to its first wait and belongs to this component:
  // deactivating the object or destroying the component stops it. Starting one on an inactive
  // object does nothing and returns an empty handle.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  int runningRoutineCount() const { return routineCount_; }

  // Named delayed calls in scaled time. They keep running while the object is inactive (a
  // pooled object can still schedule its own return) and end with the component.
  void Invoke(std::string name, float delay, std::function<void()> call);
  void InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> call);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Scene;
  friend class RoutineScheduler;
  friend class InvokeScheduler;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool running_ = false;  // OnEnable delivered and not yet OnDisable
  int32_t updateIndex_ = -1;
  int routineCount_ = 0;
  int invokeCount_ = 0;
};

}  // namespace engine
