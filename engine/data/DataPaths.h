#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Where designer data and built assets are found. The programs set the root once at start-up
// (the source tree while developing, the install prefix once installed).
class DataPaths {
 public:
  static void SetRoot(std::string root);
  static const std::string& root();
  // root + "/data/" + relative
  static std::string Data(const std::string& relative);
};

// Reads and parses a JSON file; a missing file or bad syntax is a DataError naming the file
// (and the line and column of the syntax error).
nlohmann::json ReadJsonFile(const std::string& path);
nlohmann::json ParseJsonText(const std::string& text, const std::string& source);

}  // namespace engine
