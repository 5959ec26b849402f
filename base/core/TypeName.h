#pragma once

#include <string>
#include <typeinfo>

namespace base {

// The name a type goes by in log lines: its registered component name, else its C++ name
// without namespaces.
std::string TypeName(const std::type_info& type);

}  // namespace base
