// A scene file: loaded into a scene of its own, which is then thrown away. Bad data must end as
// a DataError, never as a crash, a hang or a leak.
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
    engine::Scene scene("fuzz");
    engine::LoadSceneJson(j, "fuzz.json", scene);
  } catch (const engine::DataError&) {
  }
  return 0;
}
