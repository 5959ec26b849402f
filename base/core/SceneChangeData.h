#pragma once

#include <functional>
#include <string>

namespace base {

// One scene-load request of the state manager.
struct SceneChangeData {
  std::string sceneName;
  // Replace the loaded scenes (else add to them).
  bool removeCurrentScene = true;
  // Run the leave transitions of the current scene before the switch.
  bool removeWithTransition = false;
  // Runs once the new scene is built, before the current one leaves.
  std::function<void()> onLoadFunction;
  float waitToLoad = 0.0f;
  float waitAfterLoaded = 0.0f;
  float minLoadTime = 0.0f;
  // Every wait in scaled seconds (held by a pause), else in real seconds.
  bool useScaledTime = false;
};

}  // namespace base
