#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// A scene object: a name, a tag, an active flag, a transform and an ordered list of components.
// Objects are owned by their scene (or, for templates, by the prefab library). Destroy is
// deferred to the end of the frame.
class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag = "Untagged";

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself, every parent active, and living in a loaded scene (templates never are).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform_.children())
      child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }
  // This object first, then each parent in turn.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* g = this; g;
         g = g->transform_.parent() ? g->transform_.parent()->gameObject() : nullptr) {
      if (!includeInactive && !g->activeInHierarchy_) continue;
      if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  // Destroy was called and the object goes at the end of the frame.
  bool destroyQueued() const { return destroyQueued_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Component;
  friend class Engine;
  friend class SceneManager;

  // Recomputes activeInHierarchy for this subtree and delivers Awake/OnEnable or OnDisable.
  void RefreshActive();
  void SetSceneRecursive(Scene* scene);
  bool ParentActive() const;

  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;  // being torn down right now
  bool destroyQueued_ = false;
};

}  // namespace engine
