#pragma once

#include "base/core/TypeName.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"

namespace base {

// A component with one static instance per type that lives for the whole application and
// survives scene loads (the managers). Asking for it when none exists creates one.
template <class T>
class BasePersistentSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (!instance) {
      instance = engine::FindObjectOfType<T>();
      if (!instance) {
        engine::Log::Info("Creating Persistent Singleton: " + TypeName(typeid(T)));
        engine::GameObject* holder = engine::CreateGameObject(TypeName(typeid(T)));
        T* created = holder->AddComponent<T>();
        if (!instance) instance = created;
        engine::DontDestroyOnLoad(holder);
        if (!instance)
          engine::Log::Error("Persistente Singleton Not Available: " + TypeName(typeid(T)));
      }
    }
    return instance;
  }

  // The instance if one exists, without creating one.
  static T* Existing() { return instance; }

  // Overrides call the base first.
  void Awake() override {
    if (!instance) {
      instance = static_cast<T*>(this);
      engine::DontDestroyOnLoad(gameObject());
    } else if (instance != this) {
      engine::Log::Error("Two Persistent Singletons Present : " + TypeName(typeid(T)));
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
