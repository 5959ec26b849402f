#pragma once

#include <vector>

#include <SDL2/SDL_events.h>
#include <glm/glm.hpp>

#include "engine/input/InputState.h"

namespace engine {

// Turns SDL's input events into the engine's InputState. Positions come out in pixels of the
// playfield viewport with the origin at its bottom left, the way the game and the UI expect
// them whatever the window's size, letterbox bars or pixel density. Touches get small finger
// ids (0, 1, ...) that are reused once a finger lifts, like a phone's; the mouse events SDL
// makes up from touches are dropped so a tap is not seen twice. Every gamepad's shoulder
// buttons and triggers drive the one pair Key::GamepadLeft / Key::GamepadRight.
class SdlInputTranslator {
 public:
  // A trigger counts as pressed past half travel and as released under a quarter, so a
  // trigger resting near the threshold does not chatter.
  static constexpr int kTriggerPress = 16384;
  static constexpr int kTriggerRelease = 8192;

  // The window in SDL's window coordinates, its drawable in pixels (larger on high-DPI
  // screens), and the playfield viewport inside the drawable (x, y, w, h from the bottom left).
  void SetGeometry(glm::ivec2 windowSize, glm::ivec2 drawableSize, glm::ivec4 viewport);
  glm::ivec4 viewport() const { return viewport_; }

  // Called at the start of every poll: ids of fingers lifted during the last one become free.
  // Holding them over keeps a lift and a new touch in the same frame on different ids.
  void BeginPoll();
  // Feeds one event into the input state; false when the event is not input.
  bool Translate(const SDL_Event& event, InputState& input);
  // Lets go of every key, button, touch and pad, as when the window loses focus.
  void ReleaseAll(InputState& input);

  glm::vec2 WindowToViewport(glm::vec2 windowPoint) const;
  glm::vec2 NormalisedToViewport(glm::vec2 normalised) const;

 private:
  struct Pad {
    SDL_JoystickID id;
    bool leftShoulder = false, rightShoulder = false, leftTrigger = false, rightTrigger = false;
  };
  struct Finger {
    SDL_TouchID touch;
    SDL_FingerID finger;
    int id;
    bool lifted = false;
  };

  Pad& PadFor(SDL_JoystickID id);
  void ForgetPad(SDL_JoystickID id);
  void UpdatePadKeys(InputState& input) const;
  int FingerId(SDL_TouchID touch, SDL_FingerID finger, bool create);
  void ReleaseFinger(SDL_TouchID touch, SDL_FingerID finger);

  glm::vec2 windowToPixel_{1.0f};
  glm::ivec2 drawable_{1, 1};
  glm::ivec4 viewport_{0, 0, 1, 1};
  std::vector<Pad> pads_;
  std::vector<Finger> fingers_;
};

}  // namespace engine
