/*
 * Finds a readable name for a type, asking the current catalog's registry first and falling back
 * to the demangled C++ name.
 */
#include "base/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/data/Catalog.h"
#include "engine/data/ComponentRegistry.h"

namespace base {

std::string TypeName(const std::type_info& type) {
  if (engine::Catalog::HasCurrent()) {
    const std::string& registered = engine::Catalog::Current().registry().NameOf(type);
    if (!registered.empty()) return registered;
  }
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  size_t colon = name.rfind("::");
  // Turns "base::SoundManager" into "SoundManager".
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace base
