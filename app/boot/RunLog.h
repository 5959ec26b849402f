#pragma once

#include <string>

#include "engine/io/LineFile.h"

namespace velmaric {

// The run log of --analytics FILE: while one is open, the game's run events (started, lost,
// won, restarted, quit) are appended to FILE, one JSON object a line. Closing it (or its end)
// takes the log away from the game again.
class RunLog {
 public:
  RunLog() = default;
  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;
  ~RunLog();

  // False with `error` saying why (the program stops on it, as on any bad option).
  bool Open(const std::string& path, std::string& error);
  void Close();

 private:
  engine::LineFile file_;
};

}  // namespace velmaric
