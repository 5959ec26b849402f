#pragma once

#include <string>

namespace engine {

// A log the program appends whole lines to (a run log asked for on the command line): each
// line goes out in one write to a file opened for appending, so two programs writing to the
// same file never interleave inside a line. Only regular files are opened, so a FIFO or a
// device under that name gives an error instead of a hang.
class LineFile {
 public:
  LineFile() = default;
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;
  ~LineFile();

  // Creates the file if needed. False with `error` saying why.
  bool Open(const std::string& path, std::string& error);
  // Appends `line` and a newline. A failure is logged once; later lines are still tried.
  bool Append(const std::string& line);
  bool isOpen() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
  bool failureLogged_ = false;
};

}  // namespace engine
