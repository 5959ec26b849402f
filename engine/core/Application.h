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
  // False while the window is in the background (input was released when it went there).
  static bool isFocused();

  // Set by the desktop program's --develop: the designer's shortcuts and debug keys are live.
  // Stays false in every shipped run.
  static inline bool developMode = false;
};

}  // namespace engine
