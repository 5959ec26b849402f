#pragma once

#include "base/core/TypeName.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"

namespace base {

// A component with one static instance per type that belongs to one scene (the hub). It is
// never created on demand.
template <class T>
class BaseSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (!instance) {
      instance = engine::FindObjectOfType<T>();
      if (!instance) engine::Log::Error("Singleton Not Available: " + TypeName(typeid(T)));
    }
    return instance;
  }
  // The same without the error: for callers to whom a missing instance is normal (tools that
  // outlive the scene holding it).
  static T* TryInstance() {
    if (!instance) instance = engine::FindObjectOfType<T>();
    return instance;
  }

  // Overrides call the base first.
  void Awake() override {
    if (!instance) {
      instance = static_cast<T*>(this);
    } else if (instance != this) {
      engine::Log::Error("Two Singletons Present : " + TypeName(typeid(T)));
      engine::Destroy(gameObject());
    }
  }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 protected:
  static inline T* instance = nullptr;
};

}  // namespace base
