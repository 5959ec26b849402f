#include "engine/io/PreferenceStore.h"

#include <utility>

#include "engine/core/Log.h"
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
  loaded_ = true;
  PreferenceRead read = backend_.Read();
  switch (read.status) {
    case PreferenceRead::Status::Ok:
      values_ = std::move(read.values);
      return;
    case PreferenceRead::Status::Missing:
      return;
    case PreferenceRead::Status::Damaged: {
      // Moved out of the way first, so the fresh save that follows cannot take its place.
      std::string where;
      keptAside_ = true;
      if (backend_.SetAside(where)) {
        Log::Error("preferences: " + read.problem + "; kept as " + where +
                   ", starting with no saved preferences");
      } else {
        canSave_ = false;
        refusal_ = read.problem;
        Log::Error("preferences: " + read.problem +
                   "; it cannot be kept aside, so this session saves nothing");
      }
      return;
    }
    case PreferenceRead::Status::Unreadable:
      // Perhaps only for now (permissions, a failing disk): a fresh save would replace
      // everything the player has, so nothing is written this session.
      canSave_ = false;
      refusal_ = read.problem;
      Log::Error("preferences: " + read.problem +
                 "; playing without saved preferences, and this session saves nothing");
      return;
  }
}

bool PreferenceStore::canSave() const {
  EnsureLoaded();
  return canSave_;
}

bool PreferenceStore::KeepStoredAside(const std::string& why) {
  EnsureLoaded();
  if (keptAside_ || !canSave_) return canSave_;
  keptAside_ = true;
  std::string where;
  if (backend_.SetAside(where)) {
    Log::Error("preferences: " + why + "; the save as it was is kept as " + where);
    return true;
  }
  canSave_ = false;
  refusal_ = why;
  Log::Error("preferences: " + why +
             "; the save cannot be kept aside, so this session saves nothing");
  return false;
}

bool PreferenceStore::Flush() { return backend_.Flush(); }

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
  if (!canSave_) {
    if (!saveRefusalLogged_)
      Log::Error("preferences: not saving, so as not to replace what is stored: " + refusal_);
    saveRefusalLogged_ = true;
    return false;
  }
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
