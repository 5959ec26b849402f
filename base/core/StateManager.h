#pragma once

#include "base/core/BaseStateManager.h"

namespace base {

// The application's state manager: pause and scene changes.
class StateManager : public BaseStateManager<StateManager> {};

}  // namespace base
