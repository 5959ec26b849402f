// The desktop input path without a window: SDL events built by hand go through the translator
// into an InputState, the way SdlPlatform feeds them every frame.
#include <set>

#include <gtest/gtest.h>

#include "engine/input/InputState.h"
#include "engine/platform/sdl/SdlInputTranslator.h"
#include "engine/platform/sdl/SdlKeyMap.h"

namespace {

using engine::InputState;
using engine::Key;
using engine::SdlInputTranslator;
using engine::SdlKeyMap;
using engine::TouchPhase;

TEST(SdlKeyMapTest, MapsTheGameKeysByLayoutThenByPosition) {
  struct Case {
    SDL_Keycode keycode;
    SDL_Scancode scancode;
    Key expected;
  } cases[] = {
      {SDLK_LEFT, SDL_SCANCODE_LEFT, Key::LeftArrow},
      {SDLK_a, SDL_SCANCODE_A, Key::A},
      {SDLK_d, SDL_SCANCODE_D, Key::D},
      {SDLK_END, SDL_SCANCODE_END, Key::End},
      {SDLK_1, SDL_SCANCODE_1, Key::Alpha1},
      {SDLK_0, SDL_SCANCODE_0, Key::Alpha0},
      {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
      {SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
      {SDLK_KP_4, SDL_SCANCODE_KP_4, Key::Keypad4},
      {SDLK_KP_0, SDL_SCANCODE_KP_0, Key::Keypad0},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
      {SDLK_F12, SDL_SCANCODE_F12, Key::F12},
      {SDLK_RETURN2, SDL_SCANCODE_RETURN2, Key::Return},
      // AZERTY: the key labelled Q sits where a US keyboard has A; the label wins.
      {SDLK_q, SDL_SCANCODE_A, Key::Q},
      // Russian layout: the key at A's position types 'ф', which names no engine key.
      {0x0444, SDL_SCANCODE_A, Key::A},
      {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, Key::Unknown},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SdlKeyMap::Lookup(c.keycode, c.scancode), c.expected) << "keycode " << c.keycode;
}

TEST(SdlKeyMapTest, EveryKeyboardKeyOfTheEngineHasAPhysicalKey) {
  std::set<Key> reached;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
    reached.insert(SdlKeyMap::FromScancode(static_cast<SDL_Scancode>(sc)));
  for (int k = static_cast<int>(Key::Unknown) + 1; k < static_cast<int>(Key::GamepadLeft); ++k)
    EXPECT_TRUE(reached.count(static_cast<Key>(k))) << "engine key " << k << " has no SDL key";
}

SDL_Event KeyEvent(SDL_EventType type, SDL_Keycode keycode, SDL_Scancode scancode,
                   bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = keycode;
  e.key.keysym.scancode = scancode;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event MouseButton(SDL_EventType type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event Finger(SDL_EventType type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 5) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event PadButton(SDL_EventType type, SDL_JoystickID pad, SDL_GameControllerButton button) {
  SDL_Event e{};
  e.type = type;
  e.cbutton.which = pad;
  e.cbutton.button = static_cast<Uint8>(button);
  return e;
}

SDL_Event PadAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, int value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = pad;
  e.caxis.axis = static_cast<Uint8>(axis);
  e.caxis.value = static_cast<Sint16>(value);
  return e;
}

class SdlTranslatorTest : public ::testing::Test {
 protected:
  // A 800x960 window on a 2x screen: the drawable is 1600x1920 and the portrait playfield
  // (1080x1920) sits between two 260-pixel bars.
  SdlTranslatorTest() { translator.SetGeometry({800, 960}, {1600, 1920}, {260, 0, 1080, 1920}); }

  void Feed(const SDL_Event& e) { translator.Translate(e, input); }
  void NextFrame() {
    input.BeginFrame();
    translator.BeginPoll();
  }

  SdlInputTranslator translator;
  InputState input;
};

TEST_F(SdlTranslatorTest, PositionsLandInPlayfieldPixelsFromTheBottomLeft) {
  struct Case {
    glm::vec2 window;
    glm::vec2 expected;
  } cases[] = {
      {{0, 0}, {-259, 1919}},    // top-left of the window: in the left bar
      {{130, 959}, {1, 1}},      // bottom-left pixel of the playfield
      {{400, 480}, {541, 959}},  // window centre
      {{799, 959}, {1339, 1}},   // bottom-right of the window: in the right bar
  };
  for (const Case& c : cases) {
    glm::vec2 got = translator.WindowToViewport(c.window);
    EXPECT_FLOAT_EQ(got.x, c.expected.x) << c.window.x << "," << c.window.y;
    EXPECT_FLOAT_EQ(got.y, c.expected.y) << c.window.x << "," << c.window.y;
  }
  glm::vec2 touch = translator.NormalisedToViewport({0.5f, 0.25f});
  EXPECT_FLOAT_EQ(touch.x, 540.0f);
  EXPECT_FLOAT_EQ(touch.y, 1440.0f);
}

TEST_F(SdlTranslatorTest, MouseButtonsFollowTheEngineNumberingAndTouchMiceAreDropped) {
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 400, 480));
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_FLOAT_EQ(input.mousePosition().x, 541.0f);
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 400, 480));
  EXPECT_TRUE(input.GetMouseButtonDown(2));
  EXPECT_FALSE(input.GetMouseButton(0));

  // A tap makes SDL send a left click from the touch mouse as well: only the touch counts.
  NextFrame();
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.which = SDL_TOUCH_MOUSEID;
  motion.motion.x = 10;
  Feed(motion);
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_FLOAT_EQ(input.mousePosition().x, 541.0f);
}

TEST_F(SdlTranslatorTest, FingersGetSmallIdsThatAreReusedOnlyInALaterFrame) {
  Feed(Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f));
  Feed(Finger(SDL_FINGERDOWN, 9002, 0.25f, 0.75f));
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touches()[0].fingerId, 0);
  EXPECT_EQ(input.touches()[1].fingerId, 1);
  EXPECT_FLOAT_EQ(input.touches()[1].position.x, 140.0f);
  EXPECT_FLOAT_EQ(input.touches()[1].position.y, 480.0f);

  NextFrame();
  Feed(Finger(SDL_FINGERMOTION, 9002, 0.3f, 0.75f));
  Feed(Finger(SDL_FINGERUP, 9001, 0.5f, 0.5f));
  // A new finger in the frame the first one lifts must not take its id, or the lift is lost.
  Feed(Finger(SDL_FINGERDOWN, 9003, 0.9f, 0.1f));
  ASSERT_EQ(input.touchCount(), 3);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  EXPECT_EQ(input.touches()[1].phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(input.touches()[1].deltaPosition.x, 80.0f);
  EXPECT_EQ(input.touches()[2].fingerId, 2);

  NextFrame();
  Feed(Finger(SDL_FINGERDOWN, 9004, 0.5f, 0.5f));
  EXPECT_EQ(input.touches().back().fingerId, 0);
  // Touches SDL makes from the mouse are not fingers.
  Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
  EXPECT_EQ(input.touchCount(), 3);
}

TEST_F(SdlTranslatorTest, ShouldersAndTriggersOfEveryPadDriveOnePairOfKeys) {
  Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, 1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
  EXPECT_TRUE(input.GetKeyDown(Key::GamepadLeft));
  Feed(PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SdlInputTranslator::kTriggerPress));
  EXPECT_TRUE(input.GetKey(Key::GamepadRight));

  // Between the two thresholds a trigger keeps what it was; below the lower one it lets go.
  NextFrame();
  Feed(PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SdlInputTranslator::kTriggerRelease + 1));
  EXPECT_TRUE(input.GetKey(Key::GamepadRight));
  Feed(PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SdlInputTranslator::kTriggerRelease - 1));
  EXPECT_TRUE(input.GetKeyUp(Key::GamepadRight));
  Feed(PadAxis(1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SdlInputTranslator::kTriggerPress - 1));
  EXPECT_TRUE(input.GetKey(Key::GamepadLeft));

  // A second pad holding the same side keeps it held while the first lets go.
  NextFrame();
  Feed(PadAxis(2, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
  Feed(PadButton(SDL_CONTROLLERBUTTONUP, 1, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
  EXPECT_TRUE(input.GetKey(Key::GamepadLeft));
  EXPECT_FALSE(input.GetKeyUp(Key::GamepadLeft));

  // Unplugging the pad that holds it releases the key.
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 2;
  Feed(removed);
  EXPECT_TRUE(input.GetKeyUp(Key::GamepadLeft));
}

TEST_F(SdlTranslatorTest, ReleaseAllLetsGoOfKeysFingersAndPads) {
  Feed(KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
  Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 400, 480));
  Feed(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
  Feed(PadButton(SDL_CONTROLLERBUTTONDOWN, 3, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
  NextFrame();

  translator.ReleaseAll(input);
  EXPECT_TRUE(input.GetKeyUp(Key::A));
  EXPECT_TRUE(input.GetKeyUp(Key::GamepadRight));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);

  // What was held before the focus loss and lets go afterwards must not press or move again:
  // the pad's release is a no-op, the old finger is no longer tracked.
  NextFrame();
  Feed(PadButton(SDL_CONTROLLERBUTTONUP, 3, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
  Feed(Finger(SDL_FINGERMOTION, 77, 0.6f, 0.5f));
  Feed(Finger(SDL_FINGERUP, 77, 0.6f, 0.5f));
  EXPECT_FALSE(input.GetKeyUp(Key::GamepadRight));
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlTranslatorTest, KeysAndWheelReachTheInputState) {
  Feed(KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER));
  Feed(KeyEvent(SDL_KEYUP, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER));
  EXPECT_TRUE(input.GetKeyDown(Key::KeypadEnter));
  EXPECT_TRUE(input.GetKeyUp(Key::KeypadEnter));
  EXPECT_FALSE(input.GetKey(Key::KeypadEnter));

  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  Feed(wheel);
  EXPECT_FLOAT_EQ(input.mouseScrollDelta().y, -1.5f);
}

}  // namespace
