#pragma once

#include <map>
#include <string>

#include "engine/io/PreferenceBackend.h"

namespace engine {

// Keeps the table in memory, for tests and the headless simulator. The counters let a test see
// whether a Save really reached the backend, and SetFailing stands in for a full disk.
class MemoryPreferenceBackend : public PreferenceBackend {
 public:
  MemoryPreferenceBackend() = default;
  explicit MemoryPreferenceBackend(std::map<std::string, std::string> initial);

  std::map<std::string, std::string> Load() override;
  bool Store(const std::map<std::string, std::string>& values) override;

  // While failing, Store counts the attempt, keeps the old table and returns false.
  void SetFailing(bool failing) { failing_ = failing; }

  const std::map<std::string, std::string>& stored() const { return stored_; }
  int loadCount() const { return loadCount_; }
  int storeCount() const { return storeCount_; }

 private:
  std::map<std::string, std::string> stored_;
  int loadCount_ = 0;
  int storeCount_ = 0;
  bool failing_ = false;
};

}  // namespace engine
