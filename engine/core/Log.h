#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The engine's log. Lines are kept (up to a bound) so tests and the simulator's dump can read
// them, and echoed to stderr unless echo is switched off.
class Log {
 public:
  static void Info(std::string_view text);
  static void Error(std::string_view text);

  static const std::vector<LogLine>& Lines();
  static void Clear();
  static void SetEcho(bool echo);

  // Lines beyond this are dropped from the front so a long run cannot grow the log forever.
  static constexpr size_t kMaxLines = 4096;
};

}  // namespace engine
