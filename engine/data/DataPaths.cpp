#include "engine/data/DataPaths.h"

#include <fstream>
#include <sstream>

#include "engine/data/DataError.h"

namespace engine {
namespace {
std::string& Root() {
  static std::string root = ".";
  return root;
}
}  // namespace

void DataPaths::SetRoot(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  Root() = std::move(root);
}

const std::string& DataPaths::root() { return Root(); }

std::string DataPaths::Data(const std::string& relative) { return Root() + "/data/" + relative; }

nlohmann::json ParseJsonText(const std::string& text, const std::string& source) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // nlohmann prefixes "[json.exception.parse_error.101] parse error at line 1, column 2: ".
    size_t cut = what.rfind(": ");
    std::string detail = cut == std::string::npos ? what : what.substr(cut + 2);
    throw DataError(source, "",
                    "invalid JSON at line " + std::to_string(line) + ", column " +
                        std::to_string(column) + ": " + detail);
  }
}

nlohmann::json ReadJsonFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DataError(path, "", "cannot open file");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw DataError(path, "", "cannot read file");
  return ParseJsonText(text.str(), path);
}

}  // namespace engine
