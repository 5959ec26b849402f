#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/stages/EnemyPath.h"
#include "game/stages/EnemyPattern.h"

namespace engine {
class FieldVisitor;
}

namespace game {

class EnemyBase;

// The patterns, paths and enemy templates of one stage: data/patterns/NAME.json, generated
// from data/patterns/authoring/NAME.json by tools/patterns, which also validates it when the
// game is built. Templates are "prefab:NAME". Absent fields keep the defaults of a new record,
// so the generated files leave them out.
//
// Read-only in play, except that the stage reset shuffles both pattern lists in place.
class EnemyPatternList {
 public:
  int minDifficulty = 0;
  int maxDifficulty = 0;
  std::vector<EnemyPath> paths;
  std::vector<EnemyBase*> enemies;
  std::vector<EnemyPattern> specialPatterns;  // every filter but LEVEL_NORMAL
  std::vector<EnemyPattern> patterns;         // LEVEL_NORMAL

  void Fields(engine::FieldVisitor& v);

  // data/patterns/NAME.json; empty for a name that could leave the folder.
  static std::string PathOf(const std::string& name);
  // Strict reading: a wrong type, an unknown key, a template that is missing or is not an
  // enemy, or an index out of range is a DataError naming the file and the JSON path.
  static void Load(const std::string& path, EnemyPatternList& list);
  static void LoadJson(const nlohmann::json& j, const std::string& source, EnemyPatternList& list);

  // The checks that keep play inside the lists (every e names a template, every p is -1 or
  // names a path). The authoring tool checks the rest before the game ever sees the file.
  void Validate(const std::string& source) const;
};

}  // namespace game
