#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/AssetRef.h"

namespace engine {

class SongScore;

// A sound at the mixer's rate (48 kHz), mono or interleaved stereo: float PCM, 16-bit PCM with
// one scale for the whole clip, or a song's score, which the mixer makes into stereo samples a
// block at a time as it plays (see SongStream.h), so music costs no more than its notes.
// Clips never change once made, so the mixer's audio thread reads them without locking; whoever
// owns a clip keeps it alive for as long as any source may play it (the sound library keeps
// its clips for the whole run).
class AudioClip {
 public:
  static constexpr int kFrequency = 48000;

  AudioClip() = default;
  // channels is 1 or 2; samples holds frames * channels values.
  AudioClip(std::string name, int channels, std::vector<float> samples);
  // 16-bit: each value times scale is the sample.
  AudioClip(std::string name, int channels, std::vector<int16_t> samples, float scale);
  // A song played from its score: stereo, as long as the song.
  AudioClip(std::string name, std::shared_ptr<const SongScore> score);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return kFrequency; }
  // Length in sample frames (one value per channel each).
  int64_t samples() const { return frames_; }
  // Length in seconds.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / kFrequency); }
  bool is16Bit() const { return is16Bit_; }
  // The score of a song made as it plays; null for a clip of samples.
  const SongScore* score() const { return score_.get(); }
  // Float samples; empty for a 16-bit clip or a song's score.
  const std::vector<float>& data() const { return data_; }
  // 16-bit samples and their scale; empty for a float clip.
  const std::vector<int16_t>& data16() const { return data16_; }
  float scale16() const { return scale16_; }
  // Every sample as float, whichever way the clip keeps them (a copy: for tools and tests).
  std::vector<float> Floats() const;
  // Bytes the samples (or the score) take.
  size_t bytes() const;

 private:
  void CountFrames(size_t values);

  std::string name_;
  int channels_ = 1;
  int64_t frames_ = 0;
  std::vector<float> data_;
  std::vector<int16_t> data16_;
  float scale16_ = 0.0f;
  bool is16Bit_ = false;
  std::shared_ptr<const SongScore> score_;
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
