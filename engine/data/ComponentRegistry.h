#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace engine {

class Component;

// Component types by their data names, so scenes and prefabs can name them. Each layer
// registers its own types in one function (the engine's below; base and game have theirs).
class ComponentRegistry {
 public:
  template <class T>
  void Register(std::string name) {
    Add(std::move(name), std::type_index(typeid(T)),
        [] { return std::unique_ptr<Component>(new T()); });
  }

  // Null for an unknown name.
  std::unique_ptr<Component> Create(std::string_view name) const;
  bool Has(std::string_view name) const;
  // The data name of a component's type, or of a registered type; empty when unregistered.
  const std::string& NameOf(const Component& component) const;
  const std::string& NameOf(const std::type_info& type) const;

 private:
  void Add(std::string name, std::type_index type,
           std::function<std::unique_ptr<Component>()> factory);

  std::map<std::string, std::function<std::unique_ptr<Component>()>, std::less<>> factories_;
  std::unordered_map<std::type_index, std::string> names_;
};

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
