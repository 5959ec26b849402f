#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/core/BasePersistentSingleton.h"
#include "base/core/SceneChangeData.h"
#include "base/utilities/BaseUtility.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace base {

// The application's pause and scene changes, as a persistent singleton: the pause freezes the
// engine's time scale, and a scene change loads the next scene in the background, lets the
// current one leave with its transitions and then switches.
template <class T>
class BaseStateManager : public BasePersistentSingleton<T> {
 public:
  bool paused = false;
  // The time scale to go back to on unpause.
  float unpausedTimeScale = 1.0f;

  // Pausing twice remembers the time scale of the first pause only, so unpausing always gets
  // back the speed the game ran at.
  virtual void Pause(bool p) {
    if (p == paused) return;
    paused = p;
    if (p) {
      unpausedTimeScale = engine::Time::timeScale();
      engine::Time::SetTimeScale(0.0f);
    } else {
      engine::Time::SetTimeScale(unpausedTimeScale);
    }
  }
  virtual bool IsPaused() { return paused; }
  virtual void TogglePause() { Pause(!paused); }

  // Replaces any running request with this one.
  virtual void LoadScene(std::string sceneName, bool removeCurrentScene, float waitToLoad,
                         float minLoadTime, float waitAfterLoaded, bool useScaledTime,
                         bool removeWithTransition, std::function<void()> onLoadFunction) {
    this->StopRoutine(loadRoutine_);
    hurried_ = false;
    SceneChangeData data;
    data.sceneName = std::move(sceneName);
    data.removeCurrentScene = removeCurrentScene;
    data.removeWithTransition = removeWithTransition;
    data.onLoadFunction = std::move(onLoadFunction);
    data.waitToLoad = waitToLoad;
    data.waitAfterLoaded = waitAfterLoaded;
    data.minLoadTime = minLoadTime;
    data.useScaledTime = useScaledTime;
    loadRoutine_ = this->StartRoutine(WaitForSceneToLoad(std::move(data)));
  }

  // The load routine: wait, load held back, let the current scene leave, switch.
  virtual engine::Routine WaitForSceneToLoad(SceneChangeData data) {
    const bool real = !data.useScaledTime;
    co_await WaitUnlessHurried(data.waitToLoad, real);
    std::shared_ptr<engine::AsyncOperation> load =
        engine::Engine::Current().scenes().LoadSceneAsync(data.sceneName, !data.removeCurrentScene);
    load->allowSceneActivation = false;
    co_await WaitUnlessHurried(data.minLoadTime, real);
    while (load->progress < 0.9f) co_await engine::WaitSeconds{0.1f, real};

    if (data.onLoadFunction) data.onLoadFunction();
    const bool leaves = data.removeCurrentScene && data.removeWithTransition;
    float leave = 0.0f;
    if (leaves)
      leave = hurried_ ? BaseUtility::RemoveAllNow(nullptr, false)
                       : BaseUtility::RemoveAllWithTransition(nullptr, false);
    co_await WaitUnlessHurried(std::max(leave, data.waitAfterLoaded), real);
    // Hurried while leaving: what is still waiting to leave goes now, and only the leaves
    // themselves are waited for.
    if (hurried_ && leaves)
      co_await engine::WaitSeconds{BaseUtility::RemoveAllNow(nullptr, false), real};
    load->allowSceneActivation = true;
  }

  // Cuts the running scene change short, as a player skipping a title card asks: its fixed
  // waits end now, the current scene leaves without the waits before each leave, and the next
  // scene takes over once it is loaded and they are gone. Without a running change it does
  // nothing.
  void HurryLoad() { hurried_ = true; }

 private:
  // A wait that a hurry ends early; unhurried it ends when a plain wait of seconds would.
  auto WaitUnlessHurried(float seconds, bool real) {
    const double until = Now(real) + seconds;
    return engine::WaitUntil([this, until, real] { return hurried_ || Now(real) + 1e-6 >= until; });
  }
  static double Now(bool real) {
    return real ? engine::Time::realtimeSinceStartup() : engine::Time::time();
  }

  engine::RoutineHandle loadRoutine_;
  bool hurried_ = false;
};

}  // namespace base
