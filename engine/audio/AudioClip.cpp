/*
 * Builds clips in three forms (float PCM, 16-bit PCM with a scale, or a song's score) and checks
 * them on construction, so an unsupported channel count, a split frame or a null score throws.
 * Sample clips work out their length from the stored values, while a song takes its length from
 * the score.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/audio/SongStream.h"
#include "engine/audio/SoundLibrary.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), data_(std::move(samples)) {
  // Counts the member, because the parameter has already been moved from.
  CountFrames(data_.size());
}

AudioClip::AudioClip(std::string name, int channels, std::vector<int16_t> samples, float scale)
    : name_(std::move(name)),
      channels_(channels),
      data16_(std::move(samples)),
      scale16_(scale),
      is16Bit_(true) {
  // The negated comparison also refuses NaN, which a plain scale <= 0 test would let through.
  if (!(scale > 0.0f) || !std::isfinite(scale))
    throw std::invalid_argument("a 16-bit audio clip needs a positive scale");
  CountFrames(data16_.size());
}

AudioClip::AudioClip(std::string name, std::shared_ptr<const SongScore> score)
    : name_(std::move(name)), channels_(2), score_(std::move(score)) {
  if (!score_) throw std::invalid_argument("a song clip needs its score");
  frames_ = score_->frames();
}

size_t AudioClip::bytes() const {
  return data_.size() * sizeof(float) + data16_.size() * sizeof(int16_t) +
         (score_ ? score_->bytes() : 0);
}

void AudioClip::CountFrames(size_t values) {
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument("an audio clip is mono or stereo");
  // Seven values in stereo throw here; eight make 4 frames.
  if (values % static_cast<size_t>(channels_) != 0)
    throw std::invalid_argument("an audio clip holds whole frames");
  frames_ = static_cast<int64_t>(values / static_cast<size_t>(channels_));
}

std::vector<float> AudioClip::Floats() const {
  if (score_) return score_->Floats();
  if (!is16Bit()) return data_;
  std::vector<float> out(data16_.size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(data16_[i]) * scale16_;
  return out;
}

const AudioClip* AssetLookup<AudioClip>::Find(const std::string& name) {
  return SoundLibrary::Find(name);
}

}  // namespace engine
