#pragma once

#include <map>
#include <string>

namespace engine {

// Where the preference store keeps its values between runs: a file on desktop, localStorage on
// the web, memory in tests. The store holds everything in memory and hands the whole table over
// on Save, so a backend only ever reads or replaces the full set; it never sees single keys.
class PreferenceBackend {
 public:
  virtual ~PreferenceBackend() = default;

  // Everything stored so far. A missing table reads as empty. A damaged one also reads as empty
  // (and is logged once), so a bad save can cost the player their progress but never the game.
  virtual std::map<std::string, std::string> Load() = 0;
  // Replaces the stored table with `values`. On failure the previous table stays as it was, one
  // error is logged and false comes back; it never throws.
  virtual bool Store(const std::map<std::string, std::string>& values) = 0;
};

}  // namespace engine
