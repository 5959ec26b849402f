/*
 * Keeps two maps in step, one from data name to factory for building components and one from C++
 * type back to data name.
 */
#include "engine/data/ComponentRegistry.h"

#include <stdexcept>

#include "engine/core/Component.h"

namespace engine {

void ComponentRegistry::Add(std::string name, std::type_index type,
                            std::function<std::unique_ptr<Component>()> factory) {
  if (factories_.count(name)) throw std::logic_error("component type registered twice: " + name);
  // Must copy the name before the next line moves it away.
  names_[type] = name;
  factories_.emplace(std::move(name), std::move(factory));
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  auto it = factories_.find(name);
  return it == factories_.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) const {
  return factories_.find(name) != factories_.end();
}

const std::string& ComponentRegistry::NameOf(const Component& component) const {
  // Component is polymorphic, so typeid yields the object's derived type, not Component.
  return NameOf(typeid(component));
}

const std::string& ComponentRegistry::NameOf(const std::type_info& type) const {
  // Static, so the returned reference outlives the call.
  static const std::string empty;
  auto it = names_.find(std::type_index(type));
  return it == names_.end() ? empty : it->second;
}

}  // namespace engine
