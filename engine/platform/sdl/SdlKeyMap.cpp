/*
 * Finds the engine key for an SDL key by its layout keycode first, then by its physical position.
 * Runs of neighbouring keys are mapped by their distance from the first key of the run, the others
 * one by one. Position lookup ends in the keycode lookup, which does not call back, so the two
 * cannot loop.
 */
#include "engine/platform/sdl/SdlKeyMap.h"

namespace engine {
namespace {

// Works only while the engine's Key values run in the same unbroken order as SDL's: SDLK_c is 2
// past SDLK_a and gives Key::A + 2.
Key Offset(Key first, int steps) { return static_cast<Key>(static_cast<int>(first) + steps); }

}  // namespace

Key SdlKeyMap::Lookup(SDL_Keycode keycode, SDL_Scancode scancode) {
  Key k = FromKeycode(keycode);
  return k != Key::Unknown ? k : FromScancode(scancode);
}

Key SdlKeyMap::FromKeycode(SDL_Keycode keycode) {
  if (keycode >= SDLK_a && keycode <= SDLK_z) return Offset(Key::A, keycode - SDLK_a);
  if (keycode >= SDLK_0 && keycode <= SDLK_9) return Offset(Key::Alpha0, keycode - SDLK_0);
  // SDL numbers the keypad digits 1..9 then 0, as the USB tables do.
  if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9)
    return Offset(Key::Keypad1, keycode - SDLK_KP_1);
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return Offset(Key::F1, keycode - SDLK_F1);
  switch (keycode) {
    case SDLK_KP_0:
      return Key::Keypad0;
    case SDLK_KP_PLUS:
      return Key::KeypadPlus;
    case SDLK_KP_MINUS:
      return Key::KeypadMinus;
    case SDLK_KP_ENTER:
      return Key::KeypadEnter;
    case SDLK_LEFT:
      return Key::LeftArrow;
    case SDLK_RIGHT:
      return Key::RightArrow;
    case SDLK_UP:
      return Key::UpArrow;
    case SDLK_DOWN:
      return Key::DownArrow;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_RETURN2:
      return Key::Return;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    default:
      return Key::Unknown;
  }
}

Key SdlKeyMap::FromScancode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return Offset(Key::A, scancode - SDL_SCANCODE_A);
  // Scancodes put 0 after 9, so a run from 1 cannot include it and it has its own case below.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return Offset(Key::Alpha1, scancode - SDL_SCANCODE_1);
  // These keys have character codes as keycodes, which the scancode conversion at the end would
  // not produce, so they are matched here.
  switch (scancode) {
    case SDL_SCANCODE_0:
      return Key::Alpha0;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_RETURN:
      return Key::Return;
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    default:
      break;
  }
  // The remaining keys the engine knows have keycodes made from their scancodes.
  return FromKeycode(SDL_SCANCODE_TO_KEYCODE(scancode));
}

}  // namespace engine
