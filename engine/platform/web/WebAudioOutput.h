#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The browser's sound output: a Web Audio context at 48 kHz whose script processor pulls
// stereo frames from a source (the engine's mixer) on the main thread, between frames. Browsers
// start a context suspended until the player touches the page or presses a key, so every touch,
// click and key resumes it; the page's going to the background suspends it. Without Web Audio
// the game plays silently.
class WebAudioOutput {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  // Frames per pull: about 43 ms, small enough to feel immediate, large enough that a busy
  // frame on a phone does not starve the output.
  static constexpr int kBufferFrames = 2048;

  using Source = std::function<void(float* samples, int frames)>;

  WebAudioOutput();
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;
  ~WebAudioOutput();

  bool isOpen() const { return open_; }
  const std::string& description() const { return description_; }
  void SetSource(Source source) { source_ = std::move(source); }
  void Suspend(bool suspend);

  // The processor's pull: `frames` interleaved stereo frames, silence without a source.
  float* Fill(int frames);

 private:
  Source source_;
  std::vector<float> buffer_;
  std::string description_;
  bool open_ = false;
};

}  // namespace engine
