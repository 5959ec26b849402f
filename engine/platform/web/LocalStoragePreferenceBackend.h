#pragma once

#include <map>
#include <string>

#include "engine/io/PreferenceBackend.h"

namespace engine {

// The browser's store: the whole table as one JSON text (the same text the desktop writes to
// its file) in one localStorage item, so one setItem replaces the old save or leaves it whole.
// A damaged item reads as empty and stays until the next save replaces it, as on the desktop.
// Where localStorage is switched off (some private modes) the game plays and forgets.
class LocalStoragePreferenceBackend : public PreferenceBackend {
 public:
  explicit LocalStoragePreferenceBackend(std::string item = "velmaric/prefs.json");

  std::map<std::string, std::string> Load() override;
  bool Store(const std::map<std::string, std::string>& values) override;

  const std::string& item() const { return item_; }

 private:
  std::string item_;
};

}  // namespace engine
