#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The desktop's sound output: one 48 kHz stereo float device whose callback pulls mixed
// samples from a source (the engine's mixer). Until a source is set it plays silence. When no
// device can be opened (no sound card, SDL_AUDIODRIVER=dummy on a build machine, or a driver
// that is not there) it says so once in the log and the game carries on silently.
class SdlAudioOutput {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  // Fills `frames` interleaved stereo frames (2 * frames floats).
  using Source = std::function<void(float* samples, int frames)>;

  SdlAudioOutput();
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;
  ~SdlAudioOutput();

  bool isOpen() const { return device_ != 0; }
  // What the device was opened with, or why it was not.
  const std::string& description() const { return description_; }

  // Safe to call while the device plays: the swap waits for the callback to finish.
  void SetSource(Source source);

  // The device callback's work on its own, for the buffer SDL hands over.
  void Fill(float* samples, int frames);

 private:
  static void Callback(void* self, uint8_t* stream, int bytes);

  uint32_t device_ = 0;  // SDL_AudioDeviceID; SDL's headers stay out of this one
  bool subsystem_ = false;
  Source source_;
  std::string description_;
};

}  // namespace engine
