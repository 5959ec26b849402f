#pragma once

#include <cstddef>
#include <string>

namespace engine {

// The one way the programs read a file they did not write themselves (designer data, input
// scripts, the save): regular files only and never more than a limit, so a FIFO, a device or a
// link to /dev/zero under a data name gives an error instead of a hang or an endless read.
struct FileRead {
  enum class Status { Ok, Missing, Folder, NotRegular, TooLarge, Failed };

  // Reads all of `path` into `text` (cleared first).
  static FileRead Whole(const std::string& path, size_t maxBytes, std::string& text);

  bool ok() const { return status == Status::Ok; }
  // "cannot open file: Permission denied", "not a regular file", "larger than 1048576 bytes".
  std::string Describe() const;

  Status status = Status::Ok;
  int error = 0;  // errno for Missing and Failed
  size_t maxBytes = 0;
};

}  // namespace engine
