// A template file (an enemy, a bullet, a panel), loaded into a store scene thrown away after.
#include <string>

#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/ObjectLoader.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedEngine();
  try {
    nlohmann::json j = engine::ParseJsonText(fuzz::Text(data, size), "fuzz.json");
    engine::Scene store("fuzz-store");
    engine::LoadPrefabJson(j, "fuzz.json", store);
  } catch (const engine::DataError&) {
  }
  return 0;
}
