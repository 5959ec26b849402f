#pragma once

#include "base/input/BaseInputManager.h"

namespace base {

// The application's input manager.
class InputManager : public BaseInputManager<InputManager> {};

}  // namespace base
