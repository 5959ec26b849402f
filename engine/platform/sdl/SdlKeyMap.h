#pragma once

#include <SDL2/SDL_keyboard.h>

#include "engine/input/InputState.h"

namespace engine {

// SDL keys to the engine's keys. Letters and digits follow the keyboard layout (an AZERTY 'A'
// is the key labelled A); a key whose layout gives no engine key, such as a letter on a
// Cyrillic layout, falls back to its US position so the controls still work everywhere.
class SdlKeyMap {
 public:
  static Key Lookup(SDL_Keycode keycode, SDL_Scancode scancode);
  // The layout-independent half on its own: the key at this position on a US keyboard.
  static Key FromScancode(SDL_Scancode scancode);
  static Key FromKeycode(SDL_Keycode keycode);
};

}  // namespace engine
