#include <emscripten.h>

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

}  // namespace engine
