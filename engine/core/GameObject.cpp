/*
 * Works out whether an object is active in its scene and delivers the hooks that follow from it.
 * SetActive changes the object's own flag; RefreshActive combines it with the scene and parent
 * state, calls the hooks and then descends to the children. AddComponent brings a late component
 * up to the same state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

// Defined here because the header only declares Component, and destroying the list needs the full
// type.
GameObject::~GameObject() = default;

// Reads the parent's stored result, so a parent must be refreshed before its children. A root
// counts as having an active parent.
bool GameObject::ParentActive() const {
  const Transform* p = transform_.parent();
  return p ? p->gameObject()->activeInHierarchy_ : true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::RefreshActive() {
  const bool should =
      activeSelf_ && !destroyPending_ && scene_ && scene_->loaded() && ParentActive();
  if (should == activeInHierarchy_) return;
  activeInHierarchy_ = should;
  Engine& engine = Engine::Current();
  if (should) {
    // Components may be added by the hooks, and a hook may switch the object off again: index
    // the list afresh and stop as soon as the object is no longer active.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
      Component* c = components_[i].get();
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!activeInHierarchy_) break;
      }
      if (c->enabled_ && !c->running_) {
        c->running_ = true;
        engine.RegisterRunning(c);
        c->OnEnable();
      }
    }
  } else {
    for (size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
      Component* c = components_[i].get();
      // Done even for disabled components, since StartRoutine asks only that the object be active.
      engine.routines().StopAll(c);
      if (c->running_) {
        c->running_ = false;
        engine.UnregisterRunning(c);
        c->OnDisable();
      }
    }
  }
  // A hook flipped the state back, and that nested call has already dealt with the children.
  if (activeInHierarchy_ != should) return;
  for (size_t i = 0; i < transform_.children_.size(); ++i)
    transform_.children_[i]->gameObject_->RefreshActive();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  if (scene_ == scene) return;
  // Holds the ownership between the two scenes, so the object survives the move.
  std::unique_ptr<GameObject> self;
  if (scene_) self = scene_->Release(this);
  scene_ = scene;
  if (scene && self) scene->Adopt(std::move(self));
  for (Transform* c : transform_.children_) c->gameObject_->SetSceneRecursive(scene);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_) {
    c->awoken_ = true;
    c->Awake();
    // Awake may have switched the object off, or already brought the component to running through
    // SetEnabled.
    if (activeInHierarchy_ && c->enabled_ && !c->running_) {
      c->running_ = true;
      Engine::Current().RegisterRunning(c);
      c->OnEnable();
    }
  }
  return c;
}

}  // namespace engine
