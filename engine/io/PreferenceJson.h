#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// How a backend writes its table as text and reads it back. The save's table is an object of
// strings (PreferenceJson); a table whose values are JSON texts can be kept as one JSON document
// (JsonDocumentFormat, engine/data). Decode never throws: it returns false, with `values` empty
// and `error` saying what was wrong, for text that is not a table of this format.
class PreferenceFormat {
 public:
  virtual ~PreferenceFormat() = default;
  virtual std::string Encode(const std::map<std::string, std::string>& values) const = 0;
  virtual bool Decode(std::string_view text, std::map<std::string, std::string>& values,
                      std::string& error) const = 0;

  // PreferenceJson's object of strings.
  static const PreferenceFormat& Strings();
};

// The on-disk shape of the preference table: one JSON object whose values are all strings. Kept
// apart from the file backend so the web backend can put the same text into localStorage.
class PreferenceJson {
 public:
  // Invalid UTF-8 in a key or value is written as U+FFFD rather than failing the whole save.
  static std::string Encode(const std::map<std::string, std::string>& values);
  // Fills `values` and returns true when `text` is exactly one object of strings. Otherwise
  // returns false with `values` empty and `error` saying what was wrong (with the position for
  // syntax errors). Never throws, so it also works where exceptions are switched off.
  static bool Decode(std::string_view text, std::map<std::string, std::string>& values,
                     std::string& error);
};

}  // namespace engine
