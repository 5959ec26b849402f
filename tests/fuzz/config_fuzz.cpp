// The balance configuration (data/config/level.json): read strictly and validated.
#include <string>

#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigLoader.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedEngine();
  try {
    nlohmann::json j = engine::ParseJsonText(fuzz::Text(data, size), "level.json");
    // Made afresh for each input, so values read from one never carry over into the next.
    game::ConfigLevel config;
    game::ConfigLoader::LoadJson(j, "level.json", config);
  } catch (const engine::DataError&) {
  }
  // Reached after a DataError too, so libFuzzer may keep rejected inputs in its corpus.
  return 0;
}
