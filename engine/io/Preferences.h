#pragma once

#include <string>

namespace engine {

class PreferenceStore;

// Game code's way to the current preference store (the engine's), without passing it around.
// Every call throws std::logic_error when no store is current: preferences used before the
// engine exists are a bug that should show, not a save that silently goes nowhere.
class Preferences {
 public:
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static bool Save();
  static bool Flush();
  static bool KeepStoredAside(const std::string& why);
  static bool CanSave();

  static PreferenceStore& Store();
};

}  // namespace engine
