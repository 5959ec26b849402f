#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/InputState.h"

namespace engine {

// The page's input: touches, mouse and keys caught on the canvas and the window between two
// frames and fed into the InputState at the next poll. Positions come out in pixels of the
// playfield viewport with the origin at its bottom left, as on the desktop, whatever the
// canvas's CSS size, pixel ratio or letterbox bars. Every finger is its own pointer with a small
// id (0, 1, ...) reused once it lifts; touches are kept from turning into mouse clicks, page
// scrolls or zooms, so a tap counts once.
class WebInput {
 public:
  // Listens on the canvas (pointer events) and the window (keys, releases outside the canvas).
  explicit WebInput(const std::string& canvasSelector);
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;
  ~WebInput();

  // The canvas in CSS pixels, its backing store in pixels and the playfield inside it (x, y, w,
  // h from the bottom left).
  void SetGeometry(glm::vec2 cssSize, glm::ivec2 drawable, glm::ivec4 viewport);
  glm::vec2 CssToViewport(glm::vec2 css) const;

  // Feeds what arrived since the last call.
  void Drain(InputState& input);
  // Lets go of every key, button and finger at the next drain (the page went to the
  // background, where the releases never arrive).
  void ReleaseAll();

  struct Event {
    enum class Type { Key, MouseButton, MouseMove, Scroll, Touch } type;
    Key key = Key::Unknown;
    int button = 0;
    bool pressed = false;
    long touchId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};  // CSS pixels from the canvas's top left; the scroll for Scroll
  };
  void Push(const Event& e) { events_.push_back(e); }

 private:
  struct Finger {
    long touchId;
    int id;
    bool lifted = false;
  };
  int FingerId(long touchId, bool create);

  std::string canvas_;
  glm::vec2 cssToPixel_{1.0f};
  glm::ivec2 drawable_{1, 1};
  glm::ivec4 viewport_{0, 0, 1, 1};
  std::vector<Event> events_;
  std::vector<Finger> fingers_;
  bool releaseAll_ = false;
};

// The key of a KeyboardEvent.code ("KeyA", "ArrowLeft", "Digit1", "Numpad1", "F5", ...).
Key WebKeyFromCode(const char* code);

}  // namespace engine
