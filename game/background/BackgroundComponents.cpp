/*
 * Registers the two backdrop components, the scrolling stage backdrop and its level-change copy,
 * under their data names.
 */
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/background/StageBackground.h"
#include "game/background/StageBackgroundOut.h"

namespace game {

void RegisterBackgroundComponents(engine::ComponentRegistry& registry) {
  registry.Register<StageBackground>("StageBackground");
  registry.Register<StageBackgroundOut>("StageBackgroundOut");
}

}  // namespace game
