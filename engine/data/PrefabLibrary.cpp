/*
 * Loads object templates by name into a private scene and returns the cached root on later
 * requests, with a second map from root to name for reverse lookup.
 */
#include "engine/data/PrefabLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ObjectLoader.h"

namespace engine {

PrefabLibrary::PrefabLibrary() : store_(std::make_unique<Scene>("Prefabs", false)) {}

// Defined here because destroying the unique_ptr needs Scene's full type, which the header only
// forward-declares.
PrefabLibrary::~PrefabLibrary() = default;

GameObject* PrefabLibrary::Get(const std::string& name) {
  auto it = byName_.find(name);
  if (it != byName_.end()) return it->second;
  // The name becomes part of a file path: "enemies/heavy" passes, "../x" and "/x" throw. The empty
  // test comes first because front() needs at least one character.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/')
    throw DataError(DataPaths::Data("prefabs/"), "", "bad template name '" + name + "'");
  std::string path = DataPaths::Data("prefabs/" + name + ".json");
  GameObject* root = LoadPrefabJson(ReadJsonFile(path), path, *store_);
  // Reached only if loading did not throw, so a failed name is not cached and the next Get tries
  // the file again.
  byName_[name] = root;
  names_[root] = name;
  return root;
}

GameObject* PrefabLibrary::Create(const std::string& name) {
  GameObject* root = store_->CreateGameObject(name);
  byName_[name] = root;
  names_[root] = name;
  return root;
}

const std::string& PrefabLibrary::NameOf(const GameObject* root) const {
  static const std::string empty;
  auto it = names_.find(root);
  return it == names_.end() ? empty : it->second;
}

bool PrefabLibrary::IsTemplate(const GameObject* object) const {
  return object->scene() == store_.get();
}

void PrefabLibrary::Clear() {
  store_->Clear();
  byName_.clear();
  names_.clear();
}

}  // namespace engine
