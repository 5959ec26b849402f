/*
 * Maps Key values to text and back through one table indexed by the enumerator's number. KeyName
 * indexes it directly, while KeyFromName searches it for an exact, case-sensitive match.
 */
#include "engine/input/KeyNames.h"

#include <iterator>

namespace engine {
namespace {
// In the order of the Key enumeration, so a key's name is its index.
constexpr const char* kNames[] = {
    "Unknown",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Keypad0",
    "Keypad1",
    "Keypad2",
    "Keypad3",
    "Keypad4",
    "Keypad5",
    "Keypad6",
    "Keypad7",
    "Keypad8",
    "Keypad9",
    "KeypadPlus",
    "KeypadMinus",
    "KeypadEnter",
    "LeftArrow",
    "RightArrow",
    "UpArrow",
    "DownArrow",
    "Space",
    "Return",
    "Escape",
    "Backspace",
    "Tab",
    "Home",
    "End",
    "PageUp",
    "PageDown",
    "F1",
    "F2",
    "F3",
    "F4",
    "F5",
    "F6",
    "F7",
    "F8",
    "F9",
    "F10",
    "F11",
    "F12",
    "GamepadLeft",
    "GamepadRight",
    "LeftControl",
    "RightControl",
};
// Stops the build when a key is added without a name; only the counts are compared, so two swapped
// names still pass.
static_assert(std::size(kNames) == static_cast<size_t>(Key::Count));
}  // namespace

const char* KeyName(Key key) {
  size_t i = static_cast<size_t>(key);
  // Key::Count equals the table size, so it gives "Unknown" instead of reading past the end.
  return i < std::size(kNames) ? kNames[i] : "Unknown";
}

std::optional<Key> KeyFromName(std::string_view name) {
  // Starts at 1 so the text "Unknown" gives nullopt, like unmatched text.
  for (size_t i = 1; i < std::size(kNames); ++i)
    if (name == kNames[i]) return static_cast<Key>(i);
  return std::nullopt;
}

}  // namespace engine
