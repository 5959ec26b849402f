#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class Transform;

// Building objects from designer JSON. An object is
//   { "name": "Ship", "tag": "Ship", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] or z, "scale": [x, y, z] or s,
//     "components": [ { "type": "BoxCollider2D", "enabled": true, "size": [1, 2] } ],
//     "children": [ ... ] }
// or a copy of a template with overrides: { "prefab": "enemies/heavy", "name": ..., ... }.
// A scene file is { "name": "...", "objects": [ ... ] }; a prefab file is one object.
// References are path strings: in a scene "Root/Child/Grandchild", in a prefab relative to its
// root ("." is the root itself), "prefab:NAME" for a template, or null.

// Builds the objects of a scene file into scene (normally an unloaded one).
void LoadSceneFile(const std::string& path, Scene& scene);
void LoadSceneJson(const nlohmann::json& j, const std::string& source, Scene& scene);
// Builds a prefab file's object as a root of store; returns it.
GameObject* LoadPrefabJson(const nlohmann::json& j, const std::string& source, Scene& store);

// A deep copy of original's hierarchy: every designer field copied, references inside the
// hierarchy pointing at the copy, references outside it unchanged. The copy goes under parent
// (or to the root of the active scene) with original's local transform; its root is named
// "<name>(Clone)". Awake/OnEnable run once the whole copy is wired.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
  GameObject* copy = Instantiate(original->gameObject(), parent);
  // The same component on the copy: same position in the same object's list.
  const GameObject* src = original->gameObject();
  for (size_t i = 0; i < src->components().size(); ++i)
    if (src->components()[i].get() == original) return static_cast<T*>(copy->components()[i].get());
  return nullptr;
}

// A readable dump of objects: name, tag, active, transform, components with their fields.
nlohmann::ordered_json DumpObject(GameObject* object);
nlohmann::ordered_json DumpScene(Scene& scene);

}  // namespace engine
