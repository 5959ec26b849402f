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

// Moves the item to ITEM.damaged-N (N one past the highest there) and drops all but the newest
// `keep`; returns the new name, or sets *error (both malloc'd).
// clang-format off
EM_JS(char*, velmaric_storage_set_aside, (const char* item, int keep, char** error), {
  try {
    const name = UTF8ToString(item);
    const text = window.localStorage.getItem(name);
    if (text === null) {
      HEAPU32[error >> 2] = allocateUTF8("it is gone");
      return 0;
    }
    const prefix = name + ".damaged-";
    const numbers = [];
    for (let i = 0; i < window.localStorage.length; ++i) {
      const key = window.localStorage.key(i);
      if (key && key.startsWith(prefix) && String(Number(key.slice(prefix.length))) === key.slice(prefix.length))
        numbers.push(Number(key.slice(prefix.length)));
    }
    numbers.sort((a, b) => a - b);
    const next = numbers.length ? numbers[numbers.length - 1] + 1 : 1;
    window.localStorage.setItem(prefix + next, text);
    window.localStorage.removeItem(name);
    numbers.push(next);
    for (let i = 0; i + keep < numbers.length; ++i) window.localStorage.removeItem(prefix + numbers[i]);
    return allocateUTF8(prefix + next);
  } catch (e) {
    HEAPU32[error >> 2] = allocateUTF8(String(e && e.message ? e.message : e));
    return 0;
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

LocalStoragePreferenceBackend::LocalStoragePreferenceBackend(std::string item,
                                                             const PreferenceFormat& format)
    : item_(std::move(item)), format_(&format) {}

PreferenceRead LocalStoragePreferenceBackend::Read() {
  PreferenceRead read;
  char* error = nullptr;
  char* raw = velmaric_storage_get(item_.c_str(), &error);
  if (error) {
    read.status = PreferenceRead::Status::Unreadable;
    read.problem = "localStorage: " + Take(error);
    return read;
  }
  if (!raw) {
    read.status = PreferenceRead::Status::Missing;  // a first visit
    return read;
  }
  std::string text = Take(raw);
  std::string problem;
  if (!format_->Decode(text, read.values, problem)) {
    read.status = PreferenceRead::Status::Damaged;
    read.problem = "localStorage item " + item_ + " is damaged (" + problem + ")";
    return read;
  }
  read.status = PreferenceRead::Status::Ok;
  return read;
}

bool LocalStoragePreferenceBackend::SetAside(std::string& where) {
  char* error = nullptr;
  char* name = velmaric_storage_set_aside(item_.c_str(), kKeptDamaged, &error);
  if (error) {
    Log::Error("preferences: cannot keep localStorage item " + item_ + " aside: " + Take(error));
    return false;
  }
  where = Take(name);
  return true;
}

bool LocalStoragePreferenceBackend::Store(const std::map<std::string, std::string>& values) {
  std::string text = format_->Encode(values);
  if (char* error = velmaric_storage_set(item_.c_str(), text.c_str())) {
    Log::Error("preferences: cannot save to localStorage item " + item_ + ": " + Take(error));
    return false;
  }
  return true;
}

}  // namespace engine
