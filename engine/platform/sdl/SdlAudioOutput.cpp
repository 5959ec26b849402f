#include "engine/platform/sdl/SdlAudioOutput.h"

#include <dlfcn.h>

#include <algorithm>

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// SDL probes ALSA through the library it loads at run time, and ALSA prints every failed probe
// (no card, no default device) to stderr in lines of its own. The game says in one line what
// came of it, so ALSA's own reports go quiet. The library stays loaded: SDL uses the same one.
void QuietAlsaProbing() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&QuietAlsaError);
}

}  // namespace

SdlAudioOutput::SdlAudioOutput() {
  QuietAlsaProbing();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    description_ = std::string("no audio output (") + SDL_GetError() + "); the game runs silently";
    Log::Info("audio: " + description_);
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  // About 21 ms: short enough that a shot sounds with its flash, long enough not to crackle.
  want.samples = 1024;
  want.callback = &SdlAudioOutput::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware wants, so the mixer always
  // writes the one format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    description_ = std::string("no audio device (") + SDL_GetError() + "); the game runs silently";
    Log::Info("audio: " + description_);
    return;
  }
  description_ = std::string("audio: ") + SDL_GetCurrentAudioDriver() +
                 ", 48000 Hz stereo float, " + std::to_string(have.samples) + " frames per buffer";
  Log::Info(description_);
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::SetSource(Source source) {
  if (device_ != 0) SDL_LockAudioDevice(device_);
  source_ = std::move(source);
  if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void SdlAudioOutput::Fill(float* samples, int frames) {
  if (source_) {
    source_(samples, frames);
  } else {
    std::fill(samples, samples + static_cast<size_t>(frames) * kChannels, 0.0f);
  }
}

void SdlAudioOutput::Callback(void* self, uint8_t* stream, int bytes) {
  static_cast<SdlAudioOutput*>(self)->Fill(reinterpret_cast<float*>(stream),
                                           bytes / static_cast<int>(sizeof(float) * kChannels));
}

}  // namespace engine
