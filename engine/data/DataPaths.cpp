#include "engine/data/DataPaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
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

// One step of the path to a value: a member's key (as written, escapes and all) or an index.
struct Step {
  bool member = false;
  std::string key;
  size_t index = 0;
};

// A JSON pointer to the value at the end of `steps`. Past a few dozen levels the pointer is cut
// short ("/..."): the line and column that go with it say exactly where.
std::string Pointer(const std::vector<Step>& steps) {
  constexpr size_t kShown = 120;
  std::string out;
  for (const Step& s : steps) {
    std::string part = "/" + (s.member ? EscapePointerKey(s.key) : std::to_string(s.index));
    if (out.size() + part.size() > kShown) return out + "/...";
    out += part;
  }
  return out.empty() ? "/" : out;
}

// What a flat scan over the text finds before any parse: where nesting first goes past the
// limit, and every number too large for a double (which the library throws on, with no
// position). Costs no stack however deep the text nests; syntax is left to the parser.
struct ScanFault {
  size_t begin = 0, end = 0;  // bytes of the number, or of the bracket that went too deep
  std::vector<Step> path;
};
struct Scan {
  std::optional<ScanFault> tooDeep;
  std::vector<ScanFault> hugeNumbers;
};

Scan ScanText(const std::string& text, bool everyNumber) {
  Scan scan;
  // One open container: its kind, and for an object whether a key comes next.
  struct Open {
    bool object;
    bool keyNext;
  };
  std::vector<Open> open;
  std::vector<Step> path;  // the step to each open container's current value
  // `path` leads to the value that starts at the current byte.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      size_t start = ++i;
      while (i < text.size() && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
      if (!open.empty() && open.back().object && open.back().keyNext) {
        path.back().key = text.substr(start, std::min(i, text.size()) - start);
        open.back().keyNext = false;
      }
    } else if (c == '{' || c == '[') {
      if (open.size() >= JsonLimits::kMaxDepth) {
        scan.tooDeep = ScanFault{i, i + 1, path};
        return scan;
      }
      open.push_back({c == '{', c == '{'});
      Step s;
      s.member = c == '{';
      path.push_back(s);
    } else if (c == '}' || c == ']') {
      if (!open.empty()) {
        open.pop_back();
        path.pop_back();
      }
    } else if (c == ',') {
      if (!open.empty()) {
        if (open.back().object)
          open.back().keyNext = true;
        else
          ++path.back().index;
      }
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t start = i;
      while (i + 1 < text.size() && text[i + 1] != '\0' &&
             std::strchr("0123456789+-.eE", text[i + 1]))
        ++i;
      // Only a number with an exponent or more digits than a double's range can overflow.
      const size_t length = i + 1 - start;
      const std::string token = text.substr(start, length);
      if (length > 308 || token.find_first_of("eE") != std::string::npos) {
        const double value = std::strtod(token.c_str(), nullptr);
        if (std::isinf(value)) {
          scan.hugeNumbers.push_back(ScanFault{start, i + 1, path});
          if (!everyNumber) return scan;
        }
      }
    }
  }
  return scan;
}

std::string TooDeepProblem(const std::string& text, size_t at) {
  return "nested deeper than " + std::to_string(JsonLimits::kMaxDepth) + " levels at " +
         Position(text, at);
}

std::string HugeNumberProblem(const std::string& text, const ScanFault& f) {
  std::string token = text.substr(f.begin, std::min<size_t>(f.end - f.begin, 24));
  if (f.end - f.begin > 24) token += "...";
  return "number " + token + " is beyond the range of a double at " + Position(text, f.begin);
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
  const Scan scan = ScanText(text, false);
  if (scan.tooDeep)
    throw DataError(source, Pointer(scan.tooDeep->path), TooDeepProblem(text, scan.tooDeep->begin));
  if (!scan.hugeNumbers.empty())
    throw DataError(source, Pointer(scan.hugeNumbers[0].path),
                    HugeNumberProblem(text, scan.hugeNumbers[0]));
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(
        source, "",
        "invalid JSON at " + Position(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + Detail(e));
  } catch (const nlohmann::json::exception& e) {
    // Whatever else the library finds out of range (the scan should have seen it first).
    throw DataError(source, "", "invalid JSON: " + Detail(e));
  }
}

nlohmann::json ParseJsonPrefix(const std::string& text, std::string& problem,
                               std::vector<std::string>* leftOut) {
  // A number too large for a double would stop the parse there and lose every field after it:
  // each is read as null instead (padded, so positions in later messages still hold), and
  // left out of the members it stood for.
  const Scan scan = ScanText(text, true);
  std::string readable;
  const std::string* parsed = &text;
  if (!scan.hugeNumbers.empty()) {
    readable = text;
    for (const ScanFault& f : scan.hugeNumbers)
      readable.replace(f.begin, f.end - f.begin, "null" + std::string(f.end - f.begin - 4, ' '));
    parsed = &readable;
  }
  PrefixBuilder builder(*parsed);
  bool ok = nlohmann::json::sax_parse(*parsed, &builder);
  problem = builder.problem();
  if (!ok && problem.empty()) problem = "invalid JSON";
  nlohmann::json root = std::move(builder.root());
  for (const ScanFault& f : scan.hugeNumbers) {
    if (f.path.empty() || !f.path.back().member) continue;
    // Down to the object holding the member; a key written with escapes is not found and its
    // null stays, which the reader then names.
    nlohmann::json* at = &root;
    for (size_t k = 0; at && k + 1 < f.path.size(); ++k) {
      const Step& s = f.path[k];
      if (s.member && at->is_object() && at->contains(s.key))
        at = &(*at)[s.key];
      else if (!s.member && at->is_array() && s.index < at->size())
        at = &(*at)[s.index];
      else
        at = nullptr;
    }
    if (!at || !at->is_object()) continue;
    auto member = at->find(f.path.back().key);
    if (member == at->end() || !member->is_null()) continue;
    at->erase(member);
    if (leftOut) leftOut->push_back(Pointer(f.path) + ": " + HugeNumberProblem(text, f));
  }
  return root;
}

nlohmann::json ReadJsonFile(const std::string& path) {
  std::string text;
  FileRead read = FileRead::Whole(path, JsonLimits::kMaxFileBytes, text);
  if (!read.ok()) throw DataError(path, "", read.Describe());
  return ParseJsonText(text, path);
}

}  // namespace engine
