/*
 * Keeps the window geometry, the touching fingers and the pads between events, and uses them to
 * turn each SDL event into calls on InputState. Pointer and touch positions pass through the
 * geometry given by SetGeometry, so that has to be current before events are translated. A poll
 * starts with BeginPoll, then hands its events to Translate one by one. Pad events change the
 * stored Pad first, and the two gamepad keys are then worked out again from all pads together.
 */
#include "engine/platform/sdl/SdlInputTranslator.h"

#include <algorithm>

#include <SDL2/SDL_touch.h>

#include "engine/platform/sdl/SdlKeyMap.h"

namespace engine {
namespace {

// SDL numbers left, middle, right as 1, 2, 3; the game expects left 0, right 1, middle 2.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

// A 540x960 window over a 1080x1920 drawable gives a scale of 2 on both axes. Only events
// translated after the call use the new geometry.
void SdlInputTranslator::SetGeometry(glm::ivec2 windowSize, glm::ivec2 drawableSize,
                                     glm::ivec4 viewport) {
  drawable_ = glm::max(drawableSize, glm::ivec2(1));
  // A minimised window reports zero size; keep positions finite until it comes back.
  windowToPixel_ = windowSize.x > 0 && windowSize.y > 0
                       ? glm::vec2(drawable_) / glm::vec2(windowSize)
                       : glm::vec2(1.0f);
  viewport_ = viewport;
}

glm::vec2 SdlInputTranslator::WindowToViewport(glm::vec2 windowPoint) const {
  // The centre of the window point's cell, so the top-left point and the bottom-right one land
  // symmetrically inside the picture.
  glm::vec2 pixel = (windowPoint + 0.5f) * windowToPixel_;
  // SDL counts y down from the top of the drawable, the viewport up from its own bottom, hence the
  // flip before the offset is taken off. With a scale of 2, a 1080x1920 drawable and a viewport at
  // (0, 0), window point (0, 0) becomes pixel (1, 1) and comes out as (1, 1919). Points on the
  // letterbox bars come out negative or beyond the viewport's size; they are not clamped.
  return {pixel.x - static_cast<float>(viewport_.x),
          static_cast<float>(drawable_.y) - pixel.y - static_cast<float>(viewport_.y)};
}

// SDL gives touches as fractions of the window from its top left, so they scale straight to
// drawable pixels, without the window scale or the half-cell shift.
glm::vec2 SdlInputTranslator::NormalisedToViewport(glm::vec2 normalised) const {
  glm::vec2 pixel = normalised * glm::vec2(drawable_);
  return {pixel.x - static_cast<float>(viewport_.x),
          static_cast<float>(drawable_.y) - pixel.y - static_cast<float>(viewport_.y)};
}

// True means the event was of an input type, even when it was dropped, as repeats and made-up
// mouse events are.
bool SdlInputTranslator::Translate(const SDL_Event& e, InputState& input) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is not a new press.
      if (e.key.repeat) return true;
      Key k = SdlKeyMap::Lookup(e.key.keysym.sym, e.key.keysym.scancode);
      if (k != Key::Unknown) input.KeyEvent(k, e.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      input.MouseMove(
          WindowToViewport({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      // The position goes in ahead of the button, so a click does not depend on a motion event
      // having come first.
      input.MouseMove(
          WindowToViewport({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
      int button = MouseButtonIndex(e.button.button);
      // Extra buttons map to -1 and only move the pointer.
      if (button >= 0) input.MouseButtonEvent(button, e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // SDL marks a reversed ("natural") wheel as flipped; the sign turns its values back to the
      // usual direction.
      float sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.Scroll(glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * sign);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Touches SDL makes up from the mouse would turn every click into a tap as well.
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      glm::vec2 position = NormalisedToViewport({e.tfinger.x, e.tfinger.y});
      if (e.type == SDL_FINGERDOWN) {
        input.TouchEvent(FingerId(e.tfinger.touchId, e.tfinger.fingerId, true), TouchPhase::Began,
                         position);
      } else if (e.type == SDL_FINGERMOTION) {
        // A finger that was down when focus came back has no id: it is no longer tracked.
        int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, false);
        if (id >= 0) input.TouchEvent(id, TouchPhase::Moved, position);
      } else {
        // The id has to be looked up before ReleaseFinger, because FingerId skips lifted entries.
        int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, false);
        if (id >= 0) input.TouchEvent(id, TouchPhase::Ended, position);
        ReleaseFinger(e.tfinger.touchId, e.tfinger.fingerId);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      bool pressed = e.type == SDL_CONTROLLERBUTTONDOWN;
      Pad& pad = PadFor(e.cbutton.which);
      if (e.cbutton.button == SDL_CONTROLLER_BUTTON_LEFTSHOULDER)
        pad.leftShoulder = pressed;
      else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)
        pad.rightShoulder = pressed;
      UpdatePadKeys(input);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      bool left = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
      if (!left && e.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return true;
      Pad& pad = PadFor(e.caxis.which);
      bool& held = left ? pad.leftTrigger : pad.rightTrigger;
      // Between the two thresholds the old state stays: a trigger going 17000, 10000, 8000 is
      // pressed, still pressed, then released.
      if (e.caxis.value >= kTriggerPress)
        held = true;
      else if (e.caxis.value < kTriggerRelease)
        held = false;
      UpdatePadKeys(input);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      // The pad goes first, so the recomputation releases whatever it alone was holding.
      ForgetPad(e.cdevice.which);
      UpdatePadKeys(input);
      return true;
    default:
      return false;
  }
}

// Fingers are marked, not erased, so their ids stay taken until the next BeginPoll. Pads keep
// their id but count as untouched until their next event, which keeps UpdatePadKeys from pressing
// the keys again from old state.
void SdlInputTranslator::ReleaseAll(InputState& input) {
  input.ReleaseAll();
  for (Finger& f : fingers_) f.lifted = true;
  for (Pad& p : pads_) p = Pad{p.id};
}

// Adds the pad on its first event. The reference points into pads_, so it must not be kept across
// another PadFor or ForgetPad.
SdlInputTranslator::Pad& SdlInputTranslator::PadFor(SDL_JoystickID id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
  if (it != pads_.end()) return *it;
  pads_.push_back(Pad{id});
  return pads_.back();
}

void SdlInputTranslator::ForgetPad(SDL_JoystickID id) {
  pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; }),
              pads_.end());
}

// If two pads hold the left shoulder and one lets go, left stays true, matches the key's present
// state, and nothing is sent.
void SdlInputTranslator::UpdatePadKeys(InputState& input) const {
  bool left = false, right = false;
  for (const Pad& p : pads_) {
    left = left || p.leftShoulder || p.leftTrigger;
    right = right || p.rightShoulder || p.rightTrigger;
  }
  // Only changes are fed, so a second pad letting go cannot release what the first holds.
  if (left != input.GetKey(Key::GamepadLeft)) input.KeyEvent(Key::GamepadLeft, left);
  if (right != input.GetKey(Key::GamepadRight)) input.KeyEvent(Key::GamepadRight, right);
}

void SdlInputTranslator::BeginPoll() {
  fingers_.erase(
      std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.lifted; }),
      fingers_.end());
}

// Gives the id of a finger still down, or with create the lowest id not in fingers_, where lifted
// entries still count. With 0 and 1 down, if 0 lifts and another finger lands in the same poll, it
// gets 2; after the next BeginPoll, 0 is free again.
int SdlInputTranslator::FingerId(SDL_TouchID touch, SDL_FingerID finger, bool create) {
  for (const Finger& f : fingers_)
    if (!f.lifted && f.touch == touch && f.finger == finger) return f.id;
  if (!create) return -1;
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
    ++id;
  fingers_.push_back({touch, finger, id});
  return id;
}

void SdlInputTranslator::ReleaseFinger(SDL_TouchID touch, SDL_FingerID finger) {
  for (Finger& f : fingers_)
    if (f.touch == touch && f.finger == finger) f.lifted = true;
}

}  // namespace engine
