#pragma once

#include "game/enemies/MainEnemy.h"

namespace game {

// A sturdier fighter with the same single aimed shot.
class MainEnemy_Medium : public MainEnemy {};

}  // namespace game
