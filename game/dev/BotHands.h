#pragma once

#include <array>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

// The computer player's fingers. What it presses reaches the game the way a person's presses
// do: the two buttons as the arrow keys, panel buttons as a finger's tap on screen, queued for
// the start of the next frame (engine::Engine::QueueInput). So the game cannot tell the bot
// from a person, and a recording of a bot's run replays without the bot.
//
// A press takes effect in the frame after it is made, and the bot sees the result the frame
// after that: settled() says when the game's state reflects the last change of a button.
class BotHands {
 public:
  enum Button { kLeft = 0, kRight = 1 };

  void Press(Button b);
  void Release(Button b);
  // Down and up within one frame.
  void Tap(Button b);
  void ReleaseBoth();
  // Holds b while `want`; when the game has let go of a press the bot still holds (the stage
  // ended a shield, or the key went down while the stage took no presses), it lifts the key,
  // so that the next frame presses afresh.
  void Hold(Button b, bool want, bool gameHolds);

  bool held(Button b) const { return held_[b]; }
  // The game has seen the last change of b.
  bool settled(Button b) const;

  // Taps the middle of a UI button's rectangle. False, and nothing queued, when that point of
  // the screen shows something else on top (`why` says what).
  static bool Click(engine::GameObject* button, std::string& why);

  // Finger id of the bot's taps, clear of the ids a touch screen hands out to real fingers.
  static constexpr int kFinger = 9;

 private:
  std::array<bool, 2> held_{};
  std::array<int, 2> changed_{{-100, -100}};
};

}  // namespace game
