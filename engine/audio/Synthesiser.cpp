/*
 * Turns a JSON recipe into an AudioClip. FromFile parses the file and hands the result to
 * FromJson, which checks the type, lets the recipe's own Fields method pull its values out of a
 * JsonReader, and then builds the clip. An effect is validated and rendered on the spot, while a
 * song is moved into a shared SongScore.
 */
#include "engine/audio/Synthesiser.h"

#include <memory>
#include <utility>

#include "engine/audio/SongStream.h"
#include "engine/audio/SynthEffect.h"
#include "engine/audio/SynthMusic.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"

namespace engine {

AudioClip Synthesiser::FromFile(const std::string& path, const std::string& name) {
  return FromJson(ReadJsonFile(path), name, path);
}

AudioClip Synthesiser::FromJson(const nlohmann::json& recipe, const std::string& name,
                                const std::string& file) {
  if (!recipe.is_object()) throw DataError(file, "/", "expected a recipe object");
  auto type = recipe.find("type");
  if (type == recipe.end() || !type->is_string() || (*type != "effect" && *type != "music"))
    throw DataError(file, "/type", "expected \"effect\" or \"music\"");
  if (*type == "effect") {
    SynthEffect effect;
    JsonReader reader(recipe, file, "", nullptr, {"type"});
    effect.Fields(reader);
    reader.Finish();
    effect.Validate(file);
    return effect.Render(name);
  }
  SynthMusic music;
  // SynthMusic::Fields does not visit "type", so that key is named to the reader separately.
  JsonReader reader(recipe, file, "", nullptr, {"type"});
  music.Fields(reader);
  reader.Finish();
  // Songs run for half a minute and more: they keep their notes and are made as they play.
  return AudioClip(name, std::make_shared<const SongScore>(std::move(music), file));
}

}  // namespace engine
