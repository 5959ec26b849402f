#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Bad designer data. The message names the file, the JSON path and what was expected:
//   data/prefabs/enemies/heavy.json: /pieces/2/health: expected integer
// Programs catch it at the top, print the one line and exit with status 2.
class DataError : public std::runtime_error {
 public:
  DataError(const std::string& file, const std::string& jsonPath, const std::string& problem);
  const std::string& file() const { return file_; }
  const std::string& jsonPath() const { return path_; }

 private:
  std::string file_;
  std::string path_;
};

// JSON Pointer escaping of one key ("~" and "/").
std::string EscapePointerKey(const std::string& key);

}  // namespace engine
