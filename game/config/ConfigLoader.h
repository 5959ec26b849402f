#pragma once

#include <string>
#include <vector>

#include "engine/data/DataPaths.h"
#include "engine/data/JsonFields.h"

namespace game {

// A configuration record that can check what the code relies on once every field is read.
template <class T>
concept ValidatedConfig = requires(const T& t, const std::string& source) {
  t.Validate(source);
};

// Reads configuration assets: data/config/NAME.json, one record per file. Reading is strict:
// every field must be spelt out (a missing one, a wrong type or an unknown key is a DataError
// naming file and JSON path), templates are "prefab:NAME" or null, and a record with a
// Validate(source) check runs it last.
class ConfigLoader {
 public:
  // data/config/NAME.json; empty for a name that could leave the folder.
  static std::string PathOf(const std::string& name);

  template <engine::HasFields T>
  static void Load(const std::string& path, T& record) {
    LoadJson(engine::ReadJsonFile(path), path, record);
  }

  template <engine::HasFields T>
  static void LoadJson(const nlohmann::json& j, const std::string& source, T& record) {
    std::vector<engine::PendingRef> templates;
    engine::JsonReader reader(j, source, "", &templates, {}, true);
    record.Fields(reader);
    reader.Finish();
    ResolveTemplates(templates, source);
    if constexpr (ValidatedConfig<T>) record.Validate(source);
  }

 private:
  // Configuration lives outside any scene, so the only objects it may point at are templates.
  static void ResolveTemplates(std::vector<engine::PendingRef>& refs, const std::string& source);
};

}  // namespace game
