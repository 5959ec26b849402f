/*
 * Builds the one-line message for bad data while keeping its parts separate, so an error can be
 * rebuilt with more context.
 */
#include "engine/data/DataError.h"

namespace engine {
namespace {
std::string Compose(const std::string& file, const std::string& path, const std::string& problem) {
  std::string s = file;
  s += ": ";
  // An empty path is dropped along with its separator, giving "file: problem".
  if (!path.empty()) {
    s += path;
    s += ": ";
  }
  s += problem;
  return s;
}
}  // namespace

DataError::DataError(const std::string& file, const std::string& jsonPath,
                     const std::string& problem)
    : std::runtime_error(Compose(file, jsonPath, problem)),
      file_(file),
      path_(jsonPath),
      problem_(problem) {}

DataError DataError::UsedAt(const std::string& where) const {
  return DataError(file_, path_, problem_ + " (used at " + where + ")");
}

std::string EscapePointerKey(const std::string& key) {
  std::string out;
  // A single pass never escapes its own output: "a/b~c" becomes "a~1b~0c".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

}  // namespace engine
