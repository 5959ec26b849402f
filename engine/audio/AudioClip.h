#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/AssetRef.h"

namespace engine {

// A sound in memory: float PCM at the mixer's rate (48 kHz), mono or interleaved stereo.
// Clips never change once made, so the mixer's audio thread reads them without locking; whoever
// owns a clip keeps it alive for as long as any source may play it (the sound library keeps
// its clips for the whole run).
class AudioClip {
 public:
  static constexpr int kFrequency = 48000;

  AudioClip() = default;
  // channels is 1 or 2; samples holds frames * channels values.
  AudioClip(std::string name, int channels, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return kFrequency; }
  // Length in sample frames (one value per channel each).
  int64_t samples() const { return frames_; }
  // Length in seconds.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / kFrequency); }
  const std::vector<float>& data() const { return data_; }

 private:
  std::string name_;
  int channels_ = 1;
  int64_t frames_ = 0;
  std::vector<float> data_;
};

// Clips resolve by name through the sound library (see SoundLibrary.h): "shipHit" is made from
// data/audio/shipHit.json the first time it is asked for.
template <>
struct AssetLookup<AudioClip> {
  static constexpr const char* kKind = "audio clip (data/audio/NAME.json)";
  static const AudioClip* Find(const std::string& name);
};

using AudioClipRef = AssetRef<AudioClip>;

}  // namespace engine
