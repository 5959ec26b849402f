#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/io/PreferenceBackend.h"

namespace engine {

// Keeps the table in memory, for tests and the headless simulator. The counters let a test see
// whether a Save really reached the backend, SetFailing stands in for a full disk and SetRead
// for a damaged or unreadable save.
class MemoryPreferenceBackend : public PreferenceBackend {
 public:
  MemoryPreferenceBackend() = default;
  explicit MemoryPreferenceBackend(std::map<std::string, std::string> initial);

  PreferenceRead Read() override;
  bool Store(const std::map<std::string, std::string>& values) override;
  bool SetAside(std::string& where) override;

  // While failing, Store counts the attempt, keeps the old table and returns false.
  void SetFailing(bool failing) { failing_ = failing; }
  // The next reads report this status (Damaged or Unreadable) instead of the table.
  void SetReadStatus(PreferenceRead::Status status, std::string problem);

  const std::map<std::string, std::string>& stored() const { return stored_; }
  // Tables set aside, oldest first.
  const std::vector<std::map<std::string, std::string>>& setAside() const { return setAside_; }
  int loadCount() const { return loadCount_; }
  int storeCount() const { return storeCount_; }

 private:
  std::map<std::string, std::string> stored_;
  std::vector<std::map<std::string, std::string>> setAside_;
  PreferenceRead::Status readStatus_ = PreferenceRead::Status::Ok;
  std::string readProblem_;
  int loadCount_ = 0;
  int storeCount_ = 0;
  bool failing_ = false;
};

}  // namespace engine
