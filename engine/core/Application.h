#pragma once

#include <string>

#include "engine/platform/Platform.h"

namespace engine {

// Application-wide facts and requests, answered by the current engine's platform.
class Application {
 public:
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static void Quit();
  static bool isQuitting();
  static RuntimePlatform platform();
  static std::string systemLanguage();
  static std::string persistentDataPath();
};

}  // namespace engine
