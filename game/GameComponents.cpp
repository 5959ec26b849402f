#include "game/GameComponents.h"

#include "base/BaseComponents.h"
#include "engine/data/ComponentRegistry.h"

namespace game {

void RegisterComponents(engine::ComponentRegistry& /*registry*/) {}

}  // namespace game
