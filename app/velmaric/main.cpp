// velmaric: the game on the desktop, in an SDL2 window with OpenGL ES 2.0.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/velmaric/DesktopApp.h"
#include "app/velmaric/DesktopOptions.h"
#include "app/velmaric/StartupError.h"
#include "engine/data/DataError.h"
#include "engine/platform/sdl/SdlError.h"

namespace {

bool Set(const char* variable) {
  const char* v = std::getenv(variable);
  return v && *v;
}

int Fail(const char* message) {
  std::fprintf(stderr, "velmaric: %s\n", message);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  velmaric::DesktopOptions options = velmaric::DesktopOptions::Parse(argc, argv);
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  bool offscreen = options.offscreen || (driver && std::strcmp(driver, "offscreen") == 0);
  // SDL's own message for this is about X11 internals; say what to do instead.
  if (!offscreen && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY"))
    return Fail("no display found (set DISPLAY, or use --offscreen)");
  options.offscreen = offscreen;
  try {
    velmaric::DesktopApp app(options, argv[0]);
    return app.Run();
  } catch (const engine::DataError& e) {
    return Fail(e.what());
  } catch (const engine::SdlError& e) {
    return Fail(e.what());
  } catch (const velmaric::StartupError& e) {
    return Fail(e.what());
  }
}
