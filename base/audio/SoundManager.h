#pragma once

#include "base/audio/BaseSoundManager.h"

namespace base {

// The application's sound manager.
class SoundManager : public BaseSoundManager<SoundManager> {};

}  // namespace base
