#include "base/BaseComponents.h"

#include "base/input/BaseInputListener.h"
#include "base/input/InputManager.h"
#include "engine/data/ComponentRegistry.h"

namespace base {

void RegisterComponents(engine::ComponentRegistry& registry) {
  registry.Register<InputManager>("InputManager");
  registry.Register<BaseInputListener>("BaseInputListener");
}

}  // namespace base
