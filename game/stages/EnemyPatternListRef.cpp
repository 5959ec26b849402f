/*
 * Holds a stage's pattern list with its name, and loads it anew from that name on Resolve.
 */
#include "game/stages/EnemyPatternListRef.h"

#include <filesystem>

namespace game {

void EnemyPatternListRef::Set(std::shared_ptr<EnemyPatternList> list, std::string name) {
  list_ = std::move(list);
  name_ = std::move(name);
}

bool EnemyPatternListRef::Resolve() {
  if (name_.empty()) {
    list_.reset();
    return true;
  }
  const std::string path = EnemyPatternList::PathOf(name_);
  if (path.empty() || !std::filesystem::exists(path)) return false;
  // Loaded into a new list first, so a DataError from Load leaves the former one in place.
  auto list = std::make_shared<EnemyPatternList>();
  EnemyPatternList::Load(path, *list);
  list_ = std::move(list);
  return true;
}

}  // namespace game
