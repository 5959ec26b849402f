#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

// Every component of type T on objects active in the hierarchy, in the active scene and among
// the objects kept across scene loads, in hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  SceneManager& scenes = Engine::Current().scenes();
  for (Scene* scene : {&scenes.activeScene(), &scenes.persistentScene()})
    for (GameObject* root : scene->roots()) root->GetComponentsInChildren<T>(out, false);
  return out;
}

template <class T>
T* FindObjectOfType() {
  std::vector<T*> all = FindObjectsOfType<T>();
  return all.empty() ? nullptr : all.front();
}

inline void Destroy(GameObject* object) { Component::Destroy(object); }
inline void Destroy(Component* component) { Component::Destroy(component); }
inline void DontDestroyOnLoad(GameObject* object) {
  Engine::Current().scenes().DontDestroyOnLoad(object);
}

// A new empty object at the root of the active scene.
inline GameObject* CreateGameObject(std::string name) {
  return Engine::Current().scenes().activeScene().CreateGameObject(std::move(name));
}

}  // namespace engine
