#include <emscripten.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/io/PreferenceJson.h"
#include "engine/platform/web/LocalStoragePreferenceBackend.h"

namespace {

// The item's text, or null when there is none; sets *error (malloc'd) when localStorage
// refused. Both results are the caller's to free.
// clang-format off
EM_JS(char*, velmaric_storage_get, (const char* item, char** error), {
  try {
    const text = window.localStorage.getItem(UTF8ToString(item));
    return text === null ? 0 : allocateUTF8(text);
  } catch (e) {
    HEAPU32[error >> 2] = allocateUTF8(String(e && e.message ? e.message : e));
    return 0;
  }
});
// clang-format on

// Null on success, else why (malloc'd): a full quota, or storage switched off.
// clang-format off
EM_JS(char*, velmaric_storage_set, (const char* item, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
    return 0;
  } catch (e) {
    return allocateUTF8(String(e && e.message ? e.message : e));
  }
});
// clang-format on

std::string Take(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

}  // namespace

namespace engine {

LocalStoragePreferenceBackend::LocalStoragePreferenceBackend(std::string item)
    : item_(std::move(item)) {}

std::map<std::string, std::string> LocalStoragePreferenceBackend::Load() {
  std::map<std::string, std::string> values;
  char* error = nullptr;
  char* raw = velmaric_storage_get(item_.c_str(), &error);
  if (error) {
    Log::Error("preferences: cannot read localStorage (" + Take(error) +
               "); starting with no saved preferences");
    return values;
  }
  if (!raw) return values;  // a first visit
  std::string text = Take(raw);
  std::string problem;
  if (!PreferenceJson::Decode(text, values, problem))
    Log::Error("preferences: localStorage item " + item_ + " is damaged (" + problem +
               "); starting with no saved preferences");
  return values;
}

bool LocalStoragePreferenceBackend::Store(const std::map<std::string, std::string>& values) {
  std::string text = PreferenceJson::Encode(values);
  if (char* error = velmaric_storage_set(item_.c_str(), text.c_str())) {
    Log::Error("preferences: cannot save to localStorage item " + item_ + ": " + Take(error));
    return false;
  }
  return true;
}

}  // namespace engine
