#include "engine/platform/sdl/SdlLanguage.h"

#include <SDL2/SDL_locale.h>
#include <SDL2/SDL_stdinc.h>

namespace engine {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::string SdlLanguage::Normalise(const char* locale) {
  if (!locale) return "";
  std::string code;
  for (const char* p = locale; IsLetter(*p); ++p) code += static_cast<char>(*p | 0x20);
  // Three-letter languages have no ISO 639-1 code and the texts have none of them.
  return code.size() == 2 ? code : "";
}

std::string SdlLanguage::Detect() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string found;
  for (SDL_Locale* l = locales; l && l->language && found.empty(); ++l)
    found = Normalise(l->language);
  SDL_free(locales);
  return found.empty() ? kDefault : found;
}

}  // namespace engine
