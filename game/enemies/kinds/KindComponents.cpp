#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/enemies/kinds/MainEnemy_Boss.h"
#include "game/enemies/kinds/MainEnemy_Cannon.h"
#include "game/enemies/kinds/MainEnemy_Catapult.h"
#include "game/enemies/kinds/MainEnemy_Charger.h"
#include "game/enemies/kinds/MainEnemy_FieldDown.h"
#include "game/enemies/kinds/MainEnemy_FieldUp.h"
#include "game/enemies/kinds/MainEnemy_Heavy.h"
#include "game/enemies/kinds/MainEnemy_Light.h"
#include "game/enemies/kinds/MainEnemy_Medium.h"
#include "game/enemies/kinds/MainEnemy_Portal.h"
#include "game/enemies/kinds/MainEnemy_Reflector.h"
#include "game/enemies/kinds/MainEnemy_Rock.h"
#include "game/enemies/kinds/MainEnemy_Rubber.h"
#include "game/enemies/kinds/MainEnemy_Rune.h"
#include "game/enemies/kinds/MainEnemy_Scout.h"
#include "game/enemies/kinds/MainEnemy_Spinner.h"
#include "game/enemies/kinds/MainEnemy_Splitter.h"
#include "game/enemies/kinds/MainEnemy_Star.h"
#include "game/enemies/kinds/MainEnemy_Static.h"
#include "game/enemies/kinds/MainEnemy_Teleporter.h"
#include "game/enemies/kinds/MainEnemy_Wall.h"

namespace game {

void RegisterEnemyKindComponents(engine::ComponentRegistry& registry) {
  registry.Register<MainEnemy_Light>("MainEnemy_Light");
  registry.Register<MainEnemy_Medium>("MainEnemy_Medium");
  registry.Register<MainEnemy_Heavy>("MainEnemy_Heavy");
  registry.Register<MainEnemy_Static>("MainEnemy_Static");
  registry.Register<MainEnemy_Catapult>("MainEnemy_Catapult");
  registry.Register<MainEnemy_Spinner>("MainEnemy_Spinner");
  registry.Register<MainEnemy_Charger>("MainEnemy_Charger");
  registry.Register<MainEnemy_Teleporter>("MainEnemy_Teleporter");
  registry.Register<MainEnemy_Reflector>("MainEnemy_Reflector");
  registry.Register<MainEnemy_Scout>("MainEnemy_Scout");
  registry.Register<MainEnemy_Boss>("MainEnemy_Boss");
  registry.Register<MainEnemy_Rune>("MainEnemy_Rune");
  registry.Register<MainEnemy_Star>("MainEnemy_Star");
  registry.Register<MainEnemy_Cannon>("MainEnemy_Cannon");
  registry.Register<MainEnemy_Portal>("MainEnemy_Portal");
  registry.Register<MainEnemy_Splitter>("MainEnemy_Splitter");
  registry.Register<MainEnemy_Rubber>("MainEnemy_Rubber");
  registry.Register<MainEnemy_Rock>("MainEnemy_Rock");
  registry.Register<MainEnemy_Wall>("MainEnemy_Wall");
  registry.Register<MainEnemy_FieldUp>("MainEnemy_FieldUp");
  registry.Register<MainEnemy_FieldDown>("MainEnemy_FieldDown");
}

}  // namespace game
