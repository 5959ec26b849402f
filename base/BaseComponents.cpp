#include "base/BaseComponents.h"

#include "engine/data/ComponentRegistry.h"

namespace base {

void RegisterComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace base
