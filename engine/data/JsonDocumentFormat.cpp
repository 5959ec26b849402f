/*
 * Converts a table of key to JSON text into one indented JSON object and back. Encode parses each
 * text and nests the result under its key; Decode parses the whole document and dumps each member
 * as compact text again. White space inside a value is therefore not kept over a round trip.
 */
#include "engine/data/JsonDocumentFormat.h"

#include <nlohmann/json.hpp>

#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"

namespace engine {

const JsonDocumentFormat& JsonDocumentFormat::Instance() {
  static const JsonDocumentFormat format;
  return format;
}

std::string JsonDocumentFormat::Encode(const std::map<std::string, std::string>& values) const {
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  for (const auto& [key, text] : values) {
    // Parsing with exceptions off gives a discarded value for bad text: 12 is stored as a number,
    // while abc fails and is stored as the string "abc".
    nlohmann::ordered_json value = nlohmann::ordered_json::parse(text, nullptr, false);
    document[key] = value.is_discarded() ? nlohmann::ordered_json(text) : std::move(value);
  }
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool JsonDocumentFormat::Decode(std::string_view text, std::map<std::string, std::string>& values,
                                std::string& error) const {
  // Cleared first, so a failed decode leaves an empty table.
  values.clear();
  error.clear();
  if (text.empty()) {
    error = "empty, expected a JSON object";
    return false;
  }
  nlohmann::json document;
  try {
    document = ParseJsonText(std::string(text), "document");
  } catch (const DataError& e) {
    // The caller names the file; keep only what is wrong and where.
    const std::string what = e.what();
    const std::string prefix = e.file() + ": ";
    error = what.compare(0, prefix.size(), prefix) == 0 ? what.substr(prefix.size()) : what;
    return false;
  }
  if (!document.is_object()) {
    error = std::string("top level is ") + document.type_name() + ", expected an object";
    return false;
  }
  for (const auto& [key, value] : document.items())
    values[key] = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return true;
}

}  // namespace engine
