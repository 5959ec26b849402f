#pragma once

#include <map>
#include <string>

#include "engine/io/PreferenceBackend.h"
#include "engine/io/PreferenceJson.h"

namespace engine {

// The browser's store: the whole table as one JSON text (the same text the desktop writes to
// its file) in one localStorage item, so one setItem replaces the old save or leaves it whole.
// A damaged item is set aside under a numbered name of its own ("velmaric/prefs.json.damaged-3",
// the newest few kept), as the desktop does with its file. Where localStorage is switched off
// (some private modes) the table reads as unreadable and the game plays on.
class LocalStoragePreferenceBackend : public PreferenceBackend {
 public:
  explicit LocalStoragePreferenceBackend(
      std::string item = "velmaric/prefs.json",
      const PreferenceFormat& format = PreferenceFormat::Strings());

  // How many set-aside tables stay, as on the desktop.
  static constexpr int kKeptDamaged = 5;

  PreferenceRead Read() override;
  bool Store(const std::map<std::string, std::string>& values) override;
  bool SetAside(std::string& where) override;

  const std::string& item() const { return item_; }

 private:
  std::string item_;
  const PreferenceFormat* format_;
};

}  // namespace engine
