/*
 * Forwards each static call to the store that is current at that moment, looked up afresh through
 * Store(), so a nested store takes over as soon as it is made current.
 */
#include "engine/io/Preferences.h"

#include <stdexcept>

#include "engine/io/PreferenceStore.h"

namespace engine {

PreferenceStore& Preferences::Store() {
  PreferenceStore* store = PreferenceStore::Current();
  if (!store) throw std::logic_error("no preference store is current (is an engine running?)");
  // The reference lasts only as long as that store, so use it at once rather than keep it.
  return *store;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  Store().SetString(key, value);
}

bool Preferences::HasKey(const std::string& key) { return Store().HasKey(key); }
void Preferences::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Preferences::DeleteAll() { Store().DeleteAll(); }
bool Preferences::Save() { return Store().Save(); }
bool Preferences::Flush() { return Store().Flush(); }
bool Preferences::KeepStoredAside(const std::string& why) { return Store().KeepStoredAside(why); }
bool Preferences::CanSave() { return Store().canSave(); }

}  // namespace engine
