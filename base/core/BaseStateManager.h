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
    co_await engine::WaitSeconds{data.waitToLoad, real};
    std::shared_ptr<engine::AsyncOperation> load =
        engine::Engine::Current().scenes().LoadSceneAsync(data.sceneName, !data.removeCurrentScene);
    load->allowSceneActivation = false;
    co_await engine::WaitSeconds{data.minLoadTime, real};
    while (load->progress < 0.9f) co_await engine::WaitSeconds{0.1f, real};

    if (data.onLoadFunction) data.onLoadFunction();
    float leave = 0.0f;
    if (data.removeCurrentScene && data.removeWithTransition)
      leave = BaseUtility::RemoveAllWithTransition(nullptr, false);
    co_await engine::WaitSeconds{std::max(leave, data.waitAfterLoaded), real};
    load->allowSceneActivation = true;
  }

 private:
  engine::RoutineHandle loadRoutine_;
};

}  // namespace base
