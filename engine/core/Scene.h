#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Owns a set of scene objects. A loaded scene's objects can be active; an unloaded one (a
// scene being built in the background, or the prefab library's template store) holds objects
// that never receive lifecycle calls.
class Scene {
 public:
  explicit Scene(std::string name, bool loaded = true);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  bool loaded() const { return loaded_; }

  // A new object at the root of this scene, or under parent (which must be in this scene).
  GameObject* CreateGameObject(std::string name, GameObject* parent = nullptr, bool active = true);
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  // Finds a root object by name, or a descendant by a path "Root/Child/Grandchild".
  GameObject* Find(const std::string& path) const;

  // Marks the scene loaded and delivers Awake/OnEnable to every active object.
  void Activate();
  // Destroys every object now (OnDisable, OnDestroy), children before their parents' memory.
  void Clear();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  friend class SceneManager;

  void Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  void AddRoot(GameObject* object, int index = -1);
  void RemoveRoot(GameObject* object);
  void DestroyImmediate(GameObject* object);

  std::string name_;
  bool loaded_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
