#pragma once

#include "engine/data/ComponentRegistry.h"

// Each main-stage kind's .cpp says once, inside namespace game after its class's code:
//   ENEMY_KIND_CLASS(MainEnemy_Scout)
// It registers the class under its own name for designer data. KindComponents.cpp calls it for
// every MAIN_KIND of the one list of kinds, so a kind listed without it fails to link.
#define ENEMY_KIND_CLASS(Class) \
  void Register##Class(engine::ComponentRegistry& registry) { registry.Register<Class>(#Class); }
