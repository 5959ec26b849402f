/*
 * Turns configuration names into file paths and fills template fields after a record has been
 * read. LoadJson lets the reader collect template references as pending slots; ResolveTemplates
 * then looks up each prefab and assigns it, before the record's own Validate runs.
 */
#include "game/config/ConfigLoader.h"

#include "engine/data/Catalog.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/PrefabLibrary.h"

namespace game {

std::string ConfigLoader::PathOf(const std::string& name) {
  // The ".." test is a plain substring search, so "a..b" is refused as well as "../a".
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return "";
  return engine::DataPaths::Data("config/" + name + ".json");
}

void ConfigLoader::ResolveTemplates(std::vector<engine::PendingRef>& refs,
                                    const std::string& source) {
  for (engine::PendingRef& r : refs) {
    if (r.value.is_null()) {
      r.slot.assign(r.slot.field, nullptr, nullptr);
      continue;
    }
    std::string text = r.value.is_string() ? r.value.get<std::string>() : std::string();
    // The prefix is seven characters long, so a text of size 7 names no prefab. A value that is
    // not a string became empty text above and fails here too.
    if (text.rfind("prefab:", 0) != 0 || text.size() == 7)
      throw engine::DataError(source, r.pointer, "expected \"prefab:NAME\" or null");
    engine::GameObject* root = nullptr;
    try {
      root = engine::Catalog::Current().prefabs().Get(text.substr(7));
    } catch (const engine::DataError& e) {
      // The broken template names itself; say which configuration field asked for it too.
      throw e.UsedAt(source + ": " + r.pointer);
    }
    if (!r.slot.assign(r.slot.field, root, nullptr)) {
      const std::string& type = engine::Catalog::Current().registry().NameOf(*r.slot.type);
      throw engine::DataError(source, r.pointer,
                              "template '" + text.substr(7) + "' has no component " +
                                  (type.empty() ? std::string("of the field's type") : type));
    }
  }
  refs.clear();
}

}  // namespace game
