#include "engine/io/PreferenceStore.h"

#include "engine/io/PreferenceBackend.h"

namespace engine {
namespace {
PreferenceStore* current = nullptr;
}

PreferenceStore::PreferenceStore(PreferenceBackend& backend) : backend_(backend) {}

PreferenceStore::~PreferenceStore() {
  if (madeCurrent_ && current == this) current = previous_;
}

void PreferenceStore::EnsureLoaded() const {
  if (loaded_) return;
  values_ = backend_.Load();
  loaded_ = true;
}

std::string PreferenceStore::GetString(const std::string& key,
                                       const std::string& defaultValue) const {
  EnsureLoaded();
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  EnsureLoaded();
  values_[key] = value;
}

bool PreferenceStore::HasKey(const std::string& key) const {
  EnsureLoaded();
  return values_.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
  EnsureLoaded();
  values_.erase(key);
}

void PreferenceStore::DeleteAll() {
  // Nothing to merge with, but loading still counts as done: a later Save must write the empty
  // table rather than read the old one back in.
  values_.clear();
  loaded_ = true;
}

bool PreferenceStore::Save() {
  // Saving before anything was read must not overwrite the stored table with an empty one.
  EnsureLoaded();
  return backend_.Store(values_);
}

void PreferenceStore::MakeCurrent() {
  if (current == this) return;
  previous_ = current;
  current = this;
  madeCurrent_ = true;
}

PreferenceStore* PreferenceStore::Current() { return current; }

}  // namespace engine
