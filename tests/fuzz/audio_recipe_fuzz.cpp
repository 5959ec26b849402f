// A sound or music recipe (data/audio): validated and synthesised.
#include <string>

#include "engine/audio/Synthesiser.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedEngine();
  // A DataError counts as an ordinary rejection of the input; an exception of another type leaves
  // the function and libFuzzer reports it as a crash.
  try {
    nlohmann::json j = engine::ParseJsonText(fuzz::Text(data, size), "recipe.json");
    engine::Synthesiser::FromJson(j, "fuzz", "recipe.json");
  } catch (const engine::DataError&) {
  }
  return 0;
}
