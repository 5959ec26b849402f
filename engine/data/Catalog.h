#pragma once

#include <memory>
#include <string>

#include "engine/core/SceneManager.h"

namespace engine {

class ComponentRegistry;
class Engine;
class PrefabLibrary;

// What designer data needs from a running engine: the component types by their data names
// (the engine's own registered), the template library, and the scene files
// (data/scenes/NAME.json) that the engine's scene manager loads unregistered names from. One
// per engine, made right after it and gone before it; reachable as Catalog::Current() while
// it lives.
class Catalog final : public SceneFiles {
 public:
  explicit Catalog(Engine& engine);
  Catalog(const Catalog&) = delete;
  Catalog& operator=(const Catalog&) = delete;
  ~Catalog() override;

  static Catalog& Current();
  static bool HasCurrent();

  ComponentRegistry& registry() { return *registry_; }
  PrefabLibrary& prefabs() { return *prefabs_; }

  std::string PathOf(const std::string& name) override;
  void Load(const std::string& path, Scene& scene) override;
  [[noreturn]] void Refuse(const std::string& source, const std::string& problem) override;

 private:
  Engine& engine_;
  std::unique_ptr<ComponentRegistry> registry_;
  std::unique_ptr<PrefabLibrary> prefabs_;
  Catalog* previous_ = nullptr;
};

}  // namespace engine
