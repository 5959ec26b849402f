#pragma once

#include <map>
#include <string>

namespace engine {

class PreferenceBackend;

// The game's key/value store of text values (the save record is one JSON string under one key).
// Values live in memory; nothing reaches the backend until Save, so the game decides when a
// save is worth a disk write. The backend is read once, on first use, so building the engine
// costs no disk access and a damaged save is only reported when the game first looks.
//
// The engine owns one store over its platform's backend and makes it current; game code reaches
// it through the Preferences facade.
class PreferenceStore {
 public:
  explicit PreferenceStore(PreferenceBackend& backend);
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;
  // Hands "current" back to the store that was current before MakeCurrent. Does not save.
  ~PreferenceStore();

  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes the whole table to the backend. On failure the values stay in memory, so a later Save
  // can still write them; the backend has logged why. While canSave() is false it writes
  // nothing and returns false.
  bool Save();
  // Waits for saves still being written in the background (on quit and when the window loses
  // focus, where a phone may kill the program next).
  bool Flush();

  // A stored value had to be mended (the game read what it could of a damaged record): keeps
  // the stored table as it is aside before any save replaces it. Once per store; false, and no
  // more saves, when it could not be kept.
  bool KeepStoredAside(const std::string& why);
  // False when what is stored could not be read or kept aside: the game plays on, and nothing
  // is written over the player's save.
  bool canSave() const;

  // Stores nest like engines: a test may build its own inside a running engine.
  void MakeCurrent();
  static PreferenceStore* Current();

 private:
  void EnsureLoaded() const;

  PreferenceBackend& backend_;
  mutable std::map<std::string, std::string> values_;
  mutable bool loaded_ = false;
  mutable bool canSave_ = true;
  mutable bool keptAside_ = false;
  bool saveRefusalLogged_ = false;
  mutable std::string refusal_;  // why canSave() is false
  PreferenceStore* previous_ = nullptr;
  bool madeCurrent_ = false;
};

}  // namespace engine
