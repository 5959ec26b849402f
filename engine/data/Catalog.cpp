/*
 * Connects scene files to an engine. Construction fills the component registry, gives the scene
 * manager this object as its file source and makes it current. Bad scene names and refusals
 * surface as DataError.
 */
#include "engine/data/Catalog.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ObjectLoader.h"
#include "engine/data/PrefabLibrary.h"

namespace engine {
namespace {
Catalog* current = nullptr;
}

Catalog::Catalog(Engine& engine)
    : engine_(engine),
      registry_(std::make_unique<ComponentRegistry>()),
      prefabs_(std::make_unique<PrefabLibrary>()) {
  RegisterEngineComponents(*registry_);
  engine_.scenes().SetFiles(this);
  // Kept so the destructor can restore it; nested catalogs must end in reverse order of
  // construction.
  previous_ = current;
  current = this;
}

Catalog::~Catalog() {
  // The scenes go before the templates they were copied from, as at engine shutdown.
  engine_.scenes().UnloadAll();
  prefabs_->Clear();
  engine_.scenes().SetFiles(nullptr);
  current = previous_;
}

Catalog& Catalog::Current() {
  if (!current) throw std::logic_error("no catalog: make one for the engine before loading data");
  return *current;
}

bool Catalog::HasCurrent() { return current != nullptr; }

std::string Catalog::PathOf(const std::string& name) {
  // Keeps names to a single file directly under scenes/: "Level" gives data/scenes/Level.json
  // below the root, while "a/b" and even "a..b" are refused.
  if (name.empty() || name.find("..") != std::string::npos || name.find('/') != std::string::npos)
    throw DataError(DataPaths::Data("scenes/"), "", "bad scene name '" + name + "'");
  return DataPaths::Data("scenes/" + name + ".json");
}

void Catalog::Load(const std::string& path, Scene& scene) { LoadSceneFile(path, scene); }

void Catalog::Refuse(const std::string& source, const std::string& problem) {
  throw DataError(source, "/", problem);
}

}  // namespace engine
