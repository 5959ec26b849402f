#include "base/splash/SplashLogic.h"

#include "base/core/StateManager.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"

namespace base {
namespace {

// A press that asks to move on. F11 belongs to the window (fullscreen), not to the game.
bool SkipPressed() {
  const engine::InputState& input = engine::Input::state();
  for (int b = 0; b < engine::InputState::kMouseButtons; ++b)
    if (input.GetMouseButtonDown(b)) return true;
  for (const engine::Touch& t : input.touches())
    if (t.phase == engine::TouchPhase::Began) return true;
  if (!input.anyKeyDown()) return false;
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
    const auto key = static_cast<engine::Key>(k);
    if (key != engine::Key::F11 && input.GetKeyDown(key)) return true;
  }
  return false;
}

}  // namespace

void SplashLogic::Start() {
  engine::Application::SetTargetFrameRate(30);
  startTime_ = engine::Time::time();
  // Two seconds of title before the play scene is asked for, then at least two and a half for
  // the title card to leave: the hand-over comes no earlier than 4.5 s after the splash starts.
  StateManager::Instance()->LoadScene("Level", true, 0.0f, 2.0f, 2.5f, true, true, nullptr);
}

void SplashLogic::Update() {
  if (skipped_ || engine::Time::time() - startTime_ < kSkippableAfter || !SkipPressed()) return;
  skipped_ = true;
  StateManager::Instance()->HurryLoad();
}

}  // namespace base
