/*
 * Keeps log lines in one process-wide state and, while echo is on, also prints them to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
  std::vector<LogLine> lines;
  bool echo = true;
};

LogState& State() {
  // Built on first use, so logging works even from another file's static initialisers.
  static LogState state;
  return state;
}

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (s.echo) {
    // A string_view need not end in a null, so the precision bounds the print.
    std::fprintf(stderr, "%s %.*s\n", level == LogLevel::Error ? "[error]" : "[info]",
                 static_cast<int>(text.size()), text.data());
  }
  if (s.lines.size() >= Log::kMaxLines) s.lines.erase(s.lines.begin());
  s.lines.push_back({level, std::string(text)});
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
const std::vector<LogLine>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
void Log::SetEcho(bool echo) { State().echo = echo; }

}  // namespace engine
