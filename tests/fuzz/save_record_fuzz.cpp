// The save as it comes off the disk: the preference table's text, then the game's record in it.
// Neither may crash, and whatever the record keeps must be a record the game can save and read.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/data/JsonFields.h"
#include "engine/io/PreferenceJson.h"
#include "game/flow/GlobalData.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::SharedEngine();
  const std::string text = fuzz::Text(data, size);
  std::map<std::string, std::string> table;
  std::string error;
  engine::PreferenceJson::Decode(text, table, error);

  std::vector<std::string> problems;
  if (std::optional<game::GlobalData> record = game::GlobalData::Parse(text, 5, &problems)) {
    std::string saved = engine::ToJson(*record);
    std::vector<std::string> again;
    std::optional<game::GlobalData> back = game::GlobalData::Parse(saved, 5, &again);
    // What was mended once reads back clean and the same.
    if (!back || !again.empty() || engine::ToJson(*back) != saved) std::abort();
  }
  return 0;
}
