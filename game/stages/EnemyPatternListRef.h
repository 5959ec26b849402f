#pragma once

#include <memory>
#include <string>

#include "engine/data/AssetRef.h"
#include "game/stages/EnemyPatternList.h"

namespace game {

// A stage's designer field naming its pattern list: "enemyPatterns": "main" reads
// data/patterns/main.json. Every ref reads its own copy, because the stage reset shuffles the
// list in place and no other stage may see that order.
class EnemyPatternListRef : public engine::AssetRefBase {
 public:
  EnemyPatternList* get() const { return list_.get(); }
  EnemyPatternList* operator->() const { return list_.get(); }
  EnemyPatternList& operator*() const { return *list_; }
  explicit operator bool() const { return list_ != nullptr; }

  // A list made in code (tests, tools).
  void Set(std::shared_ptr<EnemyPatternList> list, std::string name);

  // False when there is no such file; a file that exists but is wrong throws its DataError.
  bool Resolve() override;
  const char* kind() const override { return "pattern list"; }

 private:
  std::shared_ptr<EnemyPatternList> list_;
};

}  // namespace game
