/*
 * Queues browser touch, mouse, wheel and key callbacks as engine events and hands them over once
 * per drain. The callbacks receive the WebInput as their user pointer and only store into it,
 * while Drain replays the queue in arrival order into an InputState. Positions wait in CSS pixels
 * and are converted during Drain, so SetGeometry has to be current before that. Losing window
 * focus just sets a flag, which Drain acts on after the queued events.
 */
#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/input/KeyNames.h"
#include "engine/platform/web/WebInput.h"

namespace engine {
namespace {

using Event = WebInput::Event;

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
  auto* input = static_cast<WebInput*>(self);
  TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                     : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                                                          : TouchPhase::Canceled;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not cause this event; queuing them would report an end
    // for a finger still down when another one lifts.
    if (!t.isChanged) continue;
    Event ev{Event::Type::Touch};
    ev.touchId = t.identifier;
    ev.phase = phase;
    ev.position = {static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
    input->Push(ev);
  }
  // Handled: no emulated mouse click, no scroll, no double-tap zoom.
  return EM_TRUE;
}

// The DOM numbers the middle button 1 and the right one 2, the reverse of the engine. Further
// buttons give -1, so OnMouse queues no button event and leaves them to the browser.
int ButtonIndex(unsigned short domButton) {
  switch (domButton) {
    case 0:
      return 0;  // left
    case 2:
      return 1;  // right
    case 1:
      return 2;  // middle
    default:
      return -1;
  }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
  auto* input = static_cast<WebInput*>(self);
  // Button events carry no position, so a move is queued ahead of each press or release.
  Event move{Event::Type::MouseMove};
  move.position = {static_cast<float>(e->targetX), static_cast<float>(e->targetY)};
  input->Push(move);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  int button = ButtonIndex(e->button);
  if (button < 0) return EM_FALSE;
  Event ev{Event::Type::MouseButton};
  ev.button = button;
  ev.pressed = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  input->Push(ev);
  return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void* self) {
  Event ev{Event::Type::Scroll};
  // One notch of a wheel is about 100 CSS pixels in line-less browsers, one step on desktop.
  float scale = e->deltaMode == DOM_DELTA_PIXEL  ? 0.01f
                : e->deltaMode == DOM_DELTA_LINE ? 1.0f / 3.0f
                                                 : 1.0f;
  // The DOM counts scrolling down as positive, so y is negated. A deltaY of 100 in pixel mode
  // becomes -1, as does a deltaY of 3 in line mode.
  ev.position = {static_cast<float>(e->deltaX) * scale, static_cast<float>(-e->deltaY) * scale};
  static_cast<WebInput*>(self)->Push(ev);
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
  Key key = WebKeyFromCode(e->code);
  if (key == Key::Unknown) return EM_FALSE;
  // Auto-repeats of a held key are not queued, but they still reach the return below, so their
  // default action is held back as well.
  if (!e->repeat || type == EMSCRIPTEN_EVENT_KEYUP) {
    Event ev{Event::Type::Key};
    ev.key = key;
    ev.pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    static_cast<WebInput*>(self)->Push(ev);
  }
  // The browser keeps its own function keys (reload, developer tools, fullscreen); the rest
  // would scroll the page or type into it.
  bool browserKey = key >= Key::F1 && key <= Key::F12;
  return browserKey ? EM_FALSE : EM_TRUE;
}

// Key releases go to whichever window has focus, so keys held at this moment could otherwise stay
// down.
EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* self) {
  static_cast<WebInput*>(self)->ReleaseAll();
  return EM_FALSE;
}

}  // namespace

// Rewrites the browser's code into an engine key name for KeyFromName; a name it does not know
// ends as Key::Unknown, as do null and empty codes. The exact lengths limit the patterns to one
// trailing character: "Digit7" becomes "Alpha7", while "NumpadDecimal" is looked up unchanged.
Key WebKeyFromCode(const char* code) {
  static const struct {
    const char* code;
    const char* name;
  } kRenames[] = {
      {"ArrowLeft", "LeftArrow"},        {"ArrowRight", "RightArrow"},  {"ArrowUp", "UpArrow"},
      {"ArrowDown", "DownArrow"},        {"Enter", "Return"},           {"NumpadAdd", "KeypadPlus"},
      {"NumpadSubtract", "KeypadMinus"}, {"NumpadEnter", "KeypadEnter"}};
  if (!code || !*code) return Key::Unknown;
  for (const auto& r : kRenames)
    if (std::strcmp(code, r.code) == 0) return KeyFromName(r.name).value_or(Key::Unknown);
  std::string c = code;
  std::string name;
  if (c.size() == 4 && c.compare(0, 3, "Key") == 0)
    name = c.substr(3);
  else if (c.size() == 6 && c.compare(0, 5, "Digit") == 0)
    name = "Alpha" + c.substr(5);
  else if (c.size() == 7 && c.compare(0, 6, "Numpad") == 0)
    name = "Keypad" + c.substr(6);
  else
    name = c;  // Space, Escape, Backspace, Tab, Home, End, PageUp, PageDown, F1 to F12
  return KeyFromName(name).value_or(Key::Unknown);
}

// Every callback keeps this as its user data, so the object must stay alive until the destructor
// has removed them. A touch keeps reporting to the element it started on, so its end needs no
// window listener.
WebInput::WebInput(const std::string& canvasSelector) : canvas_(canvasSelector) {
  const char* canvas = canvas_.c_str();
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
  // A button let go outside the canvas still ends its press.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  emscripten_set_wheel_callback(canvas, this, EM_TRUE, OnWheel);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
}

// A null callback removes the listener. Each registration in the constructor needs its counterpart
// here, or the browser would call into a destroyed object.
WebInput::~WebInput() {
  const char* canvas = canvas_.c_str();
  emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

void WebInput::SetGeometry(glm::vec2 cssSize, glm::ivec2 drawable, glm::ivec4 viewport) {
  drawable_ = drawable;
  viewport_ = viewport;
  // A 400 by 300 CSS canvas with an 800 by 600 store gives 2 on both axes. A zero CSS size falls
  // back to 1 instead of dividing by zero.
  cssToPixel_ = {cssSize.x > 0 ? static_cast<float>(drawable.x) / cssSize.x : 1.0f,
                 cssSize.y > 0 ? static_cast<float>(drawable.y) / cssSize.y : 1.0f};
}

glm::vec2 WebInput::CssToViewport(glm::vec2 css) const {
  // The centre of the CSS pixel, so both edges of the canvas land inside the picture alike.
  glm::vec2 pixel = (css + 0.5f) * cssToPixel_;
  // CSS counts y down from the top, hence the flip. With factor 2, an 800 by 600 store and a
  // viewport at (100, 0), CSS (50, 0) becomes pixel (101, 1) and comes out as (1, 599). Nothing is
  // clamped, so points over the letterbox bars fall outside the viewport's range.
  return {pixel.x - static_cast<float>(viewport_.x),
          static_cast<float>(drawable_.y) - pixel.y - static_cast<float>(viewport_.y)};
}

// Lifted entries are passed over in the search, so a reused browser identifier counts as a new
// finger, yet they still block their id. With fingers 0 and 1 known and 0 just lifted, a touch
// beginning in the same drain gets 2.
int WebInput::FingerId(long touchId, bool create) {
  for (const Finger& f : fingers_)
    if (f.touchId == touchId && !f.lifted) return f.id;
  if (!create) return -1;
  int id = 0;
  while (
      std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
    ++id;
  fingers_.push_back({touchId, id});
  return id;
}

void WebInput::ReleaseAll() { releaseAll_ = true; }

void WebInput::Drain(InputState& input) {
  // Fingers lifted in the last drain free their ids now, so a lift and a new touch arriving
  // together never share one.
  std::erase_if(fingers_, [](const Finger& f) { return f.lifted; });
  for (const Event& e : events_) {
    switch (e.type) {
      case Event::Type::Key:
        input.KeyEvent(e.key, e.pressed);
        break;
      case Event::Type::MouseButton:
        input.MouseButtonEvent(e.button, e.pressed);
        break;
      case Event::Type::MouseMove:
        input.MouseMove(CssToViewport(e.position));
        break;
      case Event::Type::Scroll:
        input.Scroll(e.position);
        break;
      case Event::Type::Touch: {
        bool ends = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
        int id = FingerId(e.touchId, e.phase == TouchPhase::Began);
        if (id < 0) break;  // the end of a touch that began before the page listened
        input.TouchEvent(id, e.phase, CssToViewport(e.position));
        if (ends)
          for (Finger& f : fingers_)
            if (f.id == id) f.lifted = true;
        break;
      }
    }
  }
  events_.clear();
  // Runs after the queue, so a press queued before the focus was lost is let go as well. Marking
  // the fingers lifted makes FingerId return -1 for later moves and ends of those touches, which
  // are then ignored.
  if (releaseAll_) {
    input.ReleaseAll();
    for (Finger& f : fingers_) f.lifted = true;
    releaseAll_ = false;
  }
}

}  // namespace engine
