#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/web/WebPage.h"

namespace {

std::function<std::string()>& Report() {
  static std::function<std::string()> report;
  return report;
}

// clang-format off
EM_JS(void, velmaric_page_ready, (), {
  Module.velmaricState = () => UTF8ToString(Module._velmaric_state());
  if (typeof Module.velmaricReady === "function") Module.velmaricReady();
});
// clang-format on

// The parameter's value (malloc'd), or null when the address has none.
// clang-format off
EM_JS(char*, velmaric_address_parameter, (const char* name), {
  const value = new URLSearchParams(location.search).get(UTF8ToString(name));
  return value === null ? 0 : allocateUTF8(value);
});
// clang-format on

}  // namespace

// The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* velmaric_state() {
  static std::string text;
  text = Report() ? Report()() : "{}";
  return text.c_str();
}

namespace engine {

void WebPage::SetStateReport(std::function<std::string()> report) { Report() = std::move(report); }

void WebPage::Ready() { velmaric_page_ready(); }

std::optional<std::string> WebPage::AddressParameter(const std::string& name) {
  char* value = velmaric_address_parameter(name.c_str());
  if (value == nullptr) return std::nullopt;
  std::string text = value;
  std::free(value);
  return text;
}

}  // namespace engine
