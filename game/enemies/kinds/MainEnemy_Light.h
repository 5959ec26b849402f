#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

// A small fighter: one aimed shot per cooldown, nothing more.
class MainEnemy_Light : public MainEnemy {};

}  // namespace game
