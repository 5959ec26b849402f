#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/io/PreferenceJson.h"

namespace engine {

// A preference table kept as one readable JSON document: each key of the top-level object
// holds any JSON value, and the table holds that value as its JSON text. For records with a
// shape of their own (the on-device achievements and leaderboards) that still go through the
// preference store's atomic save and damaged-file handling. The text is held to JsonLimits.
class JsonDocumentFormat : public PreferenceFormat {
 public:
  static const JsonDocumentFormat& Instance();

  // A value that is not JSON text is written as a JSON string rather than breaking the file.
  std::string Encode(const std::map<std::string, std::string>& values) const override;
  bool Decode(std::string_view text, std::map<std::string, std::string>& values,
              std::string& error) const override;
};

}  // namespace engine
