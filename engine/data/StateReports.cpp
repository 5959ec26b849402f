/*
 * Keeps one process-wide list of named callbacks and, on request, runs them in order to fill a
 * JSON object with a section for each that has something to report.
 */
#include "engine/data/StateReports.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct Entry {
  std::string name;
  StateReports::Reporter reporter;
};

// The list is created on first use, so registering from another file's static initializer works
// too.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void StateReports::Register(const std::string& name, Reporter reporter) {
  auto& entries = Entries();
  auto it =
      std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
  // Replacing in place keeps the section's position in the dump.
  if (it != entries.end())
    it->reporter = std::move(reporter);
  else
    entries.push_back({name, std::move(reporter)});
}

void StateReports::Unregister(const std::string& name) {
  auto& entries = Entries();
  entries.erase(std::remove_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.name == name; }),
                entries.end());
}

void StateReports::DumpAll(nlohmann::ordered_json& out) {
  for (const Entry& e : Entries()) {
    // Calling an empty std::function would throw.
    if (!e.reporter) continue;
    nlohmann::ordered_json section;
    e.reporter(section);
    if (!section.is_null()) out[e.name] = std::move(section);
  }
}

}  // namespace engine
