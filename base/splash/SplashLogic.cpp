#include "base/splash/SplashLogic.h"

#include "base/core/StateManager.h"
#include "engine/core/Application.h"

namespace base {

void SplashLogic::Start() {
  engine::Application::SetTargetFrameRate(30);
  // Two seconds of title before the play scene is asked for, then at least two and a half for
  // the title card to leave: the hand-over comes no earlier than 4.5 s after the splash starts.
  StateManager::Instance()->LoadScene("Level", true, 0.0f, 2.0f, 2.5f, true, true, nullptr);
}

}  // namespace base
