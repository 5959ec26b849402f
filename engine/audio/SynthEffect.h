#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthLayer.h"
#include "engine/data/FieldVisitor.h"

namespace engine {

// A sound effect recipe: layers mixed into one mono clip.
//
//   { "type": "effect", "gain": 1, "layers": [ { "wave": "square", ... }, ... ] }
//
// The clip lasts until the last layer's release ends. A looping effect ("loop": true) is
// exactly "length" seconds long and wraps each layer around its end; its layers usually hold
// for the whole loop (attack 0, sustainTime = length, release 0) with tremolo or a repeating
// sweep for movement.
struct SynthEffect {
  float gain = 1.0f;
  bool loop = false;
  float length = 0.0f;
  std::vector<SynthLayer> layers;

  void Fields(FieldVisitor& v) {
    v("gain", gain);
    v("loop", loop);
    v("length", length);
    v("layers", layers);
  }
  // Throws DataError naming file and JSON path.
  void Validate(const std::string& file) const;
  AudioClip Render(const std::string& name) const;
};

}  // namespace engine
