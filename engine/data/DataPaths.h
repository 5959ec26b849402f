#pragma once

#include <string>
#include <vector>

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

// What any JSON the programs read is held to, designer data and saves alike. Shipped data nests
// under 20 deep and stays under 100 KB a file; the limits leave room for growth and keep a
// hostile file from exhausting the stack (every walk over a parsed tree recurses) or memory.
struct JsonLimits {
  static constexpr size_t kMaxDepth = 256;
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;
};

// Reads and parses a JSON file; a missing, unreadable, non-regular or oversized file, bad
// syntax, nesting past JsonLimits::kMaxDepth or a number beyond the range of a double is a
// DataError naming the file (and the line and column where the text goes wrong).
nlohmann::json ReadJsonFile(const std::string& path);
nlohmann::json ParseJsonText(const std::string& text, const std::string& source);

// The same parse, but what stands before the first fault is kept: objects and arrays left open
// are closed where the text breaks off. Returns the tree read so far (null when nothing was)
// and puts the fault, if any, into `problem`; never throws. Used to save what a damaged save
// still holds. A number beyond the range of a double does not end the read: the member it was
// is left out, and `leftOut` gets a line naming it.
nlohmann::json ParseJsonPrefix(const std::string& text, std::string& problem,
                               std::vector<std::string>* leftOut = nullptr);

}  // namespace engine
