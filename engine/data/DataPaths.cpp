#include "engine/data/DataPaths.h"

#include <vector>

#include "engine/data/DataError.h"
#include "engine/io/FileRead.h"

namespace engine {
namespace {
std::string& Root() {
  static std::string root = ".";
  return root;
}

// "line 3, column 14" of a byte offset, counted from 1.
std::string Position(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The byte where nesting first goes past the limit, or npos. A plain scan over the text, so
// the check costs no stack however deep the file nests.
size_t TooDeepAt(const std::string& text) {
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > JsonLimits::kMaxDepth) return i;
    } else if ((c == '}' || c == ']') && depth > 0) {
      --depth;
    }
  }
  return std::string::npos;
}

std::string TooDeepProblem(const std::string& text, size_t at) {
  return "nested deeper than " + std::to_string(JsonLimits::kMaxDepth) + " levels at " +
         Position(text, at);
}

// nlohmann's message without its "[json.exception.parse_error.101] parse error at ...: " tag.
std::string Detail(const nlohmann::json::exception& e) {
  std::string what = e.what();
  size_t cut = what.rfind(": ");
  if (cut != std::string::npos) return what.substr(cut + 2);
  cut = what.find("] ");
  return cut == std::string::npos ? what : what.substr(cut + 2);
}

// Builds the tree from parser events and keeps it when the text breaks off, which the
// library's own builder throws away.
class PrefixBuilder : public nlohmann::json_sax<nlohmann::json> {
 public:
  using json = nlohmann::json;

  explicit PrefixBuilder(const std::string& text) : text_(text) {}

  json& root() { return root_; }
  const std::string& problem() const { return problem_; }

  bool null() override { return Put(json(nullptr)); }
  bool boolean(bool v) override { return Put(json(v)); }
  bool number_integer(number_integer_t v) override { return Put(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Put(json(v)); }
  bool number_float(number_float_t v, const string_t&) override { return Put(json(v)); }
  bool string(string_t& v) override { return Put(json(std::move(v))); }
  bool binary(binary_t&) override { return Put(json(nullptr)); }
  bool start_object(std::size_t) override { return Open(json::object()); }
  bool start_array(std::size_t) override { return Open(json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& key) override {
    key_ = std::move(key);
    return true;
  }

  bool parse_error(std::size_t byte, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    problem_ = "invalid JSON at " + Position(text_, byte > 0 ? byte - 1 : 0) + ": " +
               Detail(static_cast<const json::exception&>(ex));
    return false;
  }

 private:
  bool Put(json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return true;
    }
    json& top = *stack_.back();
    if (top.is_object())
      top[key_] = std::move(value);
    else
      top.push_back(std::move(value));
    return true;
  }
  bool Open(json value) {
    if (stack_.size() >= JsonLimits::kMaxDepth) {
      problem_ = "nested deeper than " + std::to_string(JsonLimits::kMaxDepth) + " levels";
      return false;
    }
    if (stack_.empty()) {
      root_ = std::move(value);
      stack_.push_back(&root_);
      return true;
    }
    json& top = *stack_.back();
    json* added;
    if (top.is_object()) {
      top[key_] = std::move(value);
      added = &top[key_];
    } else {
      top.push_back(std::move(value));
      added = &top.back();
    }
    stack_.push_back(added);
    return true;
  }
  bool Close() {
    if (!stack_.empty()) stack_.pop_back();
    return true;
  }

  const std::string& text_;
  json root_;
  std::vector<json*> stack_;
  std::string key_;
  std::string problem_;
};

}  // namespace

void DataPaths::SetRoot(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  Root() = std::move(root);
}

const std::string& DataPaths::root() { return Root(); }

std::string DataPaths::Data(const std::string& relative) { return Root() + "/data/" + relative; }

nlohmann::json ParseJsonText(const std::string& text, const std::string& source) {
  if (size_t at = TooDeepAt(text); at != std::string::npos)
    throw DataError(source, "", TooDeepProblem(text, at));
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(
        source, "",
        "invalid JSON at " + Position(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + Detail(e));
  } catch (const nlohmann::json::exception& e) {
    // A number past the range of a double ("1e400") comes out as out_of_range, not a parse
    // error, and carries no position.
    throw DataError(source, "", "invalid JSON: " + Detail(e));
  }
}

nlohmann::json ParseJsonPrefix(const std::string& text, std::string& problem) {
  PrefixBuilder builder(text);
  bool ok = nlohmann::json::sax_parse(text, &builder);
  problem = builder.problem();
  if (!ok && problem.empty()) problem = "invalid JSON";
  return std::move(builder.root());
}

nlohmann::json ReadJsonFile(const std::string& path) {
  std::string text;
  FileRead read = FileRead::Whole(path, JsonLimits::kMaxFileBytes, text);
  if (!read.ok()) throw DataError(path, "", read.Describe());
  return ParseJsonText(text, path);
}

}  // namespace engine
