#pragma once

#include "engine/core/Component.h"

namespace game {

// The hub's audio slot: the object that carries the scene's sound manager settings. It has no
// state and no operations of its own; sounds go through the sound manager.
class AudioLogic : public engine::Component {};

}  // namespace game
