/*
 * Reads a pattern list from JSON and refuses it with a located error if a template or an index
 * does not fit. LoadJson sets the order: Fields fills the records while the reader gathers the
 * template references, ResolveTemplates turns those into pointers, and Validate checks the group
 * indices against the finished lists. Load does the same from a file, whose path then names the
 * source in errors.
 */
#include "game/stages/EnemyPatternList.h"

#include "engine/data/Catalog.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "engine/data/FieldVisitor.h"
#include "engine/data/JsonFields.h"
#include "engine/data/PrefabLibrary.h"
#include "game/enemies/EnemyBase.h"

namespace game {

void EnemyPatternList::Fields(engine::FieldVisitor& v) {
  v("minDifficulty", minDifficulty);
  v("maxDifficulty", maxDifficulty);
  v("paths", paths);
  v("enemies", enemies);
  v("specialPatterns", specialPatterns);
  v("patterns", patterns);
}

std::string EnemyPatternList::PathOf(const std::string& name) {
  // Any ".." or a leading slash is refused, while a subfolder such as "side/a" passes.
  if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return "";
  return engine::DataPaths::Data("patterns/" + name + ".json");
}

void EnemyPatternList::Load(const std::string& path, EnemyPatternList& list) {
  LoadJson(engine::ReadJsonFile(path), path, list);
}

namespace {

// A pattern list lives outside any scene: the only objects it names are templates, and every
// one of them must be there, since a spawn request is served with whatever the slot holds.
void ResolveTemplates(std::vector<engine::PendingRef>& refs, const std::string& source) {
  for (engine::PendingRef& r : refs) {
    // A value that is not a string becomes an empty text and fails the prefix test below, so it
    // gets the same error.
    std::string text = r.value.is_string() ? r.value.get<std::string>() : std::string();
    // Searching backwards from position 0 can match only at the start. The prefix is 7 characters
    // long, so a bare "prefab:" is refused and "prefab:Drone" yields "Drone".
    if (text.rfind("prefab:", 0) != 0 || text.size() == 7)
      throw engine::DataError(source, r.pointer, "expected \"prefab:NAME\"");
    const std::string name = text.substr(7);
    engine::GameObject* root = nullptr;
    try {
      root = engine::Catalog::Current().prefabs().Get(name);
    } catch (const engine::DataError& e) {
      // The broken template names itself; say which pattern list asked for it too.
      throw e.UsedAt(source + ": " + r.pointer);
    }
    // The assignment fails when the template's object does not fit the type of the slot.
    if (!r.slot.assign(r.slot.field, root, nullptr))
      throw engine::DataError(source, r.pointer, "template '" + name + "' is not an enemy");
  }
  refs.clear();
}

void CheckGroups(const std::vector<EnemyPattern>& list, const char* listName,
                 const EnemyPatternList& owner, const std::string& source) {
  for (size_t i = 0; i < list.size(); ++i) {
    for (size_t j = 0; j < list[i].enemyGroups.size(); ++j) {
      const WaveEnemyData& group = list[i].enemyGroups[j];
      // The JSON path of the group: group 1 of the third pattern gives "/patterns/2/e/1", and the
      // checks below add "/e" or "/p" for the field.
      const std::string at =
          std::string("/") + listName + "/" + std::to_string(i) + "/e/" + std::to_string(j);
      if (group.enemy < 0 || static_cast<size_t>(group.enemy) >= owner.enemies.size())
        throw engine::DataError(source, at + "/e",
                                "enemy index " + std::to_string(group.enemy) +
                                    " is out of range: the list has " +
                                    std::to_string(owner.enemies.size()) + " enemies");
      // The test for zero or more must come before the cast: -1 as a size_t is huge and would be
      // refused, though it means no path. With three paths, -1 to 2 pass.
      if (group.path < -1 ||
          (group.path >= 0 && static_cast<size_t>(group.path) >= owner.paths.size()))
        throw engine::DataError(source, at + "/p",
                                "path index " + std::to_string(group.path) +
                                    " is out of range: the list has " +
                                    std::to_string(owner.paths.size()) + " paths (-1 for none)");
    }
  }
}

}  // namespace

// The list is filled in place, so an exception can leave it half filled; a caller should load into
// a new list and keep it only on success.
void EnemyPatternList::LoadJson(const nlohmann::json& j, const std::string& source,
                                EnemyPatternList& list) {
  std::vector<engine::PendingRef> templates;
  engine::JsonReader reader(j, source, "", &templates);
  list.Fields(reader);
  reader.Finish();
  ResolveTemplates(templates, source);
  list.Validate(source);
}

void EnemyPatternList::Validate(const std::string& source) const {
  CheckGroups(specialPatterns, "specialPatterns", *this, source);
  CheckGroups(patterns, "patterns", *this, source);
}

}  // namespace game
