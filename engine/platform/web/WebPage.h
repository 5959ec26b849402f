#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

// What the page around the canvas may ask of the program, read-only: `Module.velmaricState()`
// returns the program's state report as JSON text (what the simulator's --dump prints besides
// the scene), for the page's own tests. Ready() tells the page the first scene is up, so it
// takes its loading screen down.
class WebPage {
 public:
  static void SetStateReport(std::function<std::string()> report);
  static void Ready();
  // The value of one parameter of the page's address (`?name=value`, decoded), if given.
  static std::optional<std::string> AddressParameter(const std::string& name);
};

}  // namespace engine
