/*
 * Forwards static calls to the running engine, or to that engine's platform. Nothing but
 * developMode is stored in the class, so the answers follow whichever engine is current.
 * Engine::Current throws std::logic_error when there is none.
 */
#include "engine/core/Application.h"

#include "engine/core/Engine.h"

namespace engine {

int Application::targetFrameRate() { return Engine::Current().targetFrameRate(); }
void Application::SetTargetFrameRate(int fps) { Engine::Current().SetTargetFrameRate(fps); }
void Application::Quit() { Engine::Current().Quit(); }
bool Application::isQuitting() { return Engine::Current().quitting(); }
RuntimePlatform Application::platform() { return Engine::Current().platform().Identity(); }
std::string Application::systemLanguage() { return Engine::Current().platform().DeviceLanguage(); }
std::string Application::persistentDataPath() {
  return Engine::Current().platform().PersistentDataPath();
}
bool Application::isFocused() { return Engine::Current().platform().hasFocus(); }

}  // namespace engine
