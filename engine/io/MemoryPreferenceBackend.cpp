/*
 * Keeps the preference table in a map and plays back chosen read results. The status given to
 * SetReadStatus holds for each Read until a successful Store replaces the table and resets it to
 * Ok.
 */
#include "engine/io/MemoryPreferenceBackend.h"

#include <utility>

namespace engine {

MemoryPreferenceBackend::MemoryPreferenceBackend(std::map<std::string, std::string> initial)
    : stored_(std::move(initial)) {}

void MemoryPreferenceBackend::SetReadStatus(PreferenceRead::Status status, std::string problem) {
  readStatus_ = status;
  readProblem_ = std::move(problem);
}

PreferenceRead MemoryPreferenceBackend::Read() {
  ++loadCount_;
  PreferenceRead read;
  read.status = readStatus_;
  read.problem = readProblem_;
  if (readStatus_ == PreferenceRead::Status::Ok) {
    read.values = stored_;
    // Storing an empty map and reading it back therefore gives Missing, not Ok.
    if (stored_.empty()) read.status = PreferenceRead::Status::Missing;
  }
  return read;
}

bool MemoryPreferenceBackend::Store(const std::map<std::string, std::string>& values) {
  ++storeCount_;
  if (failing_) return false;
  stored_ = values;
  readStatus_ = PreferenceRead::Status::Ok;
  return true;
}

bool MemoryPreferenceBackend::SetAside(std::string& where) {
  // An unreadable table cannot be copied, so it cannot be kept either.
  if (readStatus_ == PreferenceRead::Status::Unreadable) return false;
  // Copies the table and leaves stored_ in place; the first copy is named "memory table 1".
  setAside_.push_back(stored_);
  where = "memory table " + std::to_string(setAside_.size());
  return true;
}

}  // namespace engine
