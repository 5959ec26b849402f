#include "engine/io/PreferenceJson.h"

#include <cstddef>
#include <utility>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

// Reads the table straight from parser events instead of building a JSON tree first: it stops
// at the first value that is not a string and reports syntax errors without exceptions.
// Keys are arbitrary text; quoting them as JSON keeps a newline in one from splitting the log
// line, and the cut keeps a runaway key from flooding it.
std::string Quoted(const std::string& key) {
  constexpr size_t kShown = 60;
  Json text(key.size() > kShown ? key.substr(0, kShown) + "..." : key);
  return text.dump(-1, ' ', false, Json::error_handler_t::replace);
}

class TableReader : public nlohmann::json_sax<Json> {
 public:
  explicit TableReader(std::map<std::string, std::string>& values) : values_(values) {}

  const std::string& error() const { return error_; }

  bool null() override { return Unexpected("null"); }
  bool boolean(bool) override { return Unexpected("a boolean"); }
  bool number_integer(number_integer_t) override { return Unexpected("a number"); }
  bool number_unsigned(number_unsigned_t) override { return Unexpected("a number"); }
  bool number_float(number_float_t, const string_t&) override { return Unexpected("a number"); }
  bool binary(binary_t&) override { return Unexpected("binary data"); }
  bool start_array(std::size_t) override { return Unexpected("an array"); }
  bool end_array() override { return true; }

  bool string(string_t& value) override {
    if (!inObject_) return Unexpected("a string");
    values_[key_] = std::move(value);
    return true;
  }

  bool start_object(std::size_t) override {
    if (inObject_) return Unexpected("an object");
    inObject_ = true;
    return true;
  }

  bool key(string_t& key) override {
    key_ = std::move(key);
    return true;
  }

  bool end_object() override {
    inObject_ = false;
    return true;
  }

  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    // Drop the "[json.exception.parse_error.101] " tag; the rest names the line and column.
    std::string what = ex.what();
    size_t tagEnd = what.find("] ");
    error_ = tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
    return false;
  }

 private:
  bool Unexpected(const char* found) {
    if (inObject_)
      error_ = "value of key " + Quoted(key_) + " is " + found + ", expected a string";
    else
      error_ = std::string("top level is ") + found + ", expected an object of strings";
    return false;
  }

  std::map<std::string, std::string>& values_;
  std::string key_;
  std::string error_;
  bool inObject_ = false;
};

}  // namespace

std::string PreferenceJson::Encode(const std::map<std::string, std::string>& values) {
  // One key per line keeps a player's save readable when they send it in with a bug report.
  Json table(values);
  return table.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool PreferenceJson::Decode(std::string_view text, std::map<std::string, std::string>& values,
                            std::string& error) {
  values.clear();
  error.clear();
  if (text.empty()) {
    error = "empty, expected an object of strings";
    return false;
  }
  TableReader reader(values);
  bool ok = Json::sax_parse(text.data(), text.data() + text.size(), &reader);
  if (ok && reader.error().empty()) return true;
  // Half a table is worse than none: a save missing some keys would look valid to the game.
  values.clear();
  error = reader.error().empty() ? "not a JSON object" : reader.error();
  return false;
}

namespace {

class StringsFormat : public PreferenceFormat {
 public:
  std::string Encode(const std::map<std::string, std::string>& values) const override {
    return PreferenceJson::Encode(values);
  }
  bool Decode(std::string_view text, std::map<std::string, std::string>& values,
              std::string& error) const override {
    return PreferenceJson::Decode(text, values, error);
  }
};

}  // namespace

const PreferenceFormat& PreferenceFormat::Strings() {
  static const StringsFormat format;
  return format;
}

}  // namespace engine
