#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The browser's sound output: a Web Audio context at 48 kHz playing stereo frames pulled from a
// source (the engine's mixer) on the main thread, between frames: posted to an AudioWorklet in
// blocks where the page has one, else pulled by a script processor. Browsers
// start a context suspended until the player touches the page or presses a key, so every touch,
// click and key resumes it; the page's going to the background suspends it. Without Web Audio
// the game plays silently.
class WebAudioOutput {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;
  // Frames per script processor pull (the worklet keeps twice as many queued or on the way,
  // posted in blocks of half as many): about 43 ms, small enough to feel immediate, large enough
  // that a busy frame on a phone does not starve the output.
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

  // One pull of `frames` interleaved stereo frames (at most kBufferFrames), silence without a
  // source.
  float* Fill(int frames);

 private:
  Source source_;
  std::vector<float> buffer_;
  std::string description_;
  bool open_ = false;
};

}  // namespace engine
