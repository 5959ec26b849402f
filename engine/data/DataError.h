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
  const std::string& problem() const { return problem_; }
  // The same error with where the file was asked for added: a broken template names itself
  // and the field that used it ("... (used at data/scenes/Level.json: /objects/3/prefab)").
  DataError UsedAt(const std::string& where) const;

 private:
  std::string file_;
  std::string path_;
  std::string problem_;
};

// JSON Pointer escaping of one key ("~" and "/").
std::string EscapePointerKey(const std::string& key);

}  // namespace engine
