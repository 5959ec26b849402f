/*
 * Answers each query by asking the current engine's platform afresh, so no size is cached here and
 * changes show at once.
 */
#include "engine/ui/Screen.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace engine {

glm::ivec2 Screen::size() { return Engine::Current().platform().ScreenSize(); }
int Screen::width() { return size().x; }
int Screen::height() { return size().y; }

Rect Screen::safeArea() {
  glm::vec4 a = Engine::Current().platform().SafeArea();
  return Rect(a.x, a.y, a.z, a.w);
}

}  // namespace engine
