#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Scene;

// Templates ("prefabs"): object hierarchies that are never active themselves and are copied
// with Instantiate. They come from data/prefabs/NAME.json on first use, or are added by code.
class PrefabLibrary {
 public:
  PrefabLibrary();
  ~PrefabLibrary();

  // The template named NAME, loading data/prefabs/NAME.json the first time; DataError if the
  // file is missing or broken.
  GameObject* Get(const std::string& name);
  // An empty template root to be filled by code (tests, generated templates).
  GameObject* Create(const std::string& name);
  bool Has(const std::string& name) const { return byName_.count(name) > 0; }
  // The library name of a template root; empty for anything else.
  const std::string& NameOf(const GameObject* root) const;
  bool IsTemplate(const GameObject* object) const;
  Scene& store() { return *store_; }
  void Clear();

 private:
  std::unique_ptr<Scene> store_;
  std::map<std::string, GameObject*> byName_;
  std::map<const GameObject*, std::string> names_;
};

}  // namespace engine
