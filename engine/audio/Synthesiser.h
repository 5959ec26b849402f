#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"

namespace engine {

// Makes clips from recipes: data/audio/NAME.json holds one recipe, an effect
// ({"type": "effect", ...}, see SynthEffect.h) or a piece of music ({"type": "music", ...}, see
// SynthMusic.h). Everything is computed here; no sample is ever loaded. Noise comes from seeded
// generators, so a recipe always makes the very same clip.
class Synthesiser {
 public:
  // Reads and renders a recipe file. A missing file, bad JSON or a bad recipe is a DataError
  // naming the file and the JSON path.
  static AudioClip FromFile(const std::string& path, const std::string& name);
  // The same for a recipe already parsed; file names it in errors.
  static AudioClip FromJson(const nlohmann::json& recipe, const std::string& name,
                            const std::string& file);
};

}  // namespace engine
