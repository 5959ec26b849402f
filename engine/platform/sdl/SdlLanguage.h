#pragma once

#include <string>

namespace engine {

// The device language for the game's texts, as an ISO 639-1 code in lower case.
class SdlLanguage {
 public:
  static constexpr const char* kDefault = "en";

  // The first of the user's preferred locales that names a two-letter language, else "en".
  static std::string Detect();
  // "pt_BR", "zh-Hans", "DE" -> "pt", "zh", "de"; "" when the text has no two-letter language
  // in front ("C", "POSIX", "fil", empty).
  static std::string Normalise(const char* locale);
};

}  // namespace engine
