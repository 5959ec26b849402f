/*
 * Checks an effect recipe and mixes its layers into one mono clip. Render does no checking itself,
 * and every layer adds into the same buffer, so the overall gain is applied once, after the mix.
 */
#include "engine/audio/SynthEffect.h"

#include <cmath>

#include "engine/data/DataError.h"

namespace engine {

void SynthEffect::Validate(const std::string& file) const {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(gain >= 0.0f && std::isfinite(gain)))
    throw DataError(file, "/gain", "expected a number of 0 or more");
  if (layers.empty()) throw DataError(file, "/layers", "expected at least one layer");
  if (loop && !(length > 0.0f && length <= 60.0f))
    throw DataError(file, "/length",
                    "a looping effect needs its length in seconds (above 0, at most 60)");
  if (!loop && length != 0.0f)
    throw DataError(file, "/length",
                    "only a looping effect has a length; the others end with their last layer");
  for (size_t i = 0; i < layers.size(); ++i)
    layers[i].Validate(file, "/layers/" + std::to_string(i));
}

AudioClip SynthEffect::Render(const std::string& name) const {
  std::vector<float> mono;
  size_t loopFrames = 0;
  if (loop) {
    loopFrames =
        static_cast<size_t>(std::llround(static_cast<double>(length) * AudioClip::kFrequency));
    // A loop needs its full size up front: layers given a loopFrames wrap around the buffer and
    // never grow it.
    mono.assign(loopFrames, 0.0f);
  }
  for (const SynthLayer& layer : layers) layer.Render(1.0, layer.EffectGate(), mono, loopFrames);
  for (float& s : mono) s *= gain;
  return AudioClip(name, 1, std::move(mono));
}

}  // namespace engine
