// An input script (--input): parsed, then applied over its frames.
#include <string>

#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedEngine();
  try {
    nlohmann::json j = engine::ParseJsonText(fuzz::Text(data, size), "input.json");
    engine::InputScript script = engine::InputScript::Parse(j, "input.json");
    engine::InputState state;
    // Frames 0 to 63 run in ascending order on one state, so each frame starts from what the last
    // one left. The fixed count bounds the work, whatever frames the script names.
    for (int frame = 0; frame < 64; ++frame) script.Apply(frame, state);
  } catch (const engine::DataError&) {
  }
  return 0;
}
