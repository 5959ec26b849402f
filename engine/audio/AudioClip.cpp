#include "engine/audio/AudioClip.h"

#include <stdexcept>
#include <utility>

#include "engine/audio/SoundLibrary.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), data_(std::move(samples)) {
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument("an audio clip is mono or stereo");
  if (data_.size() % static_cast<size_t>(channels_) != 0)
    throw std::invalid_argument("an audio clip holds whole frames");
  frames_ = static_cast<int64_t>(data_.size() / static_cast<size_t>(channels_));
}

const AudioClip* AssetLookup<AudioClip>::Find(const std::string& name) {
  return SoundLibrary::Find(name);
}

}  // namespace engine
