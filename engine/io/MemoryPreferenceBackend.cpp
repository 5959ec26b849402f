#include "engine/io/MemoryPreferenceBackend.h"

#include <utility>

namespace engine {

MemoryPreferenceBackend::MemoryPreferenceBackend(std::map<std::string, std::string> initial)
    : stored_(std::move(initial)) {}

std::map<std::string, std::string> MemoryPreferenceBackend::Load() {
  ++loadCount_;
  return stored_;
}

bool MemoryPreferenceBackend::Store(const std::map<std::string, std::string>& values) {
  ++storeCount_;
  if (failing_) return false;
  stored_ = values;
  return true;
}

}  // namespace engine
