#include "engine/io/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

FileRead FileRead::Whole(const std::string& path, size_t maxBytes, std::string& text) {
  text.clear();
  FileRead result;
  result.maxBytes = maxBytes;
  auto failed = [&](Status status, int error) {
    result.status = status;
    result.error = error;
    text.clear();
    return result;
  };
  // O_NONBLOCK keeps the open itself from waiting for a writer when the name is a FIFO; the
  // type check below then turns it away before anything is read.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // A path through a plain file ("save/prefs.json" where "save" is a file) holds no file either.
  if (fd < 0)
    return failed(errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Failed, errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    int error = errno;
    ::close(fd);
    return failed(Status::Failed, error);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return failed(S_ISDIR(info.st_mode) ? Status::Folder : Status::NotRegular, 0);
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    ::close(fd);
    return failed(Status::TooLarge, 0);
  }
  text.reserve(static_cast<size_t>(info.st_size));
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      // The file may grow while it is read: the limit holds for what is read, not what stat said.
      if (text.size() + static_cast<size_t>(n) > maxBytes) {
        ::close(fd);
        return failed(Status::TooLarge, 0);
      }
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      int error = errno;
      ::close(fd);
      return failed(Status::Failed, error);
    }
  }
  ::close(fd);
  return result;
}

std::string FileRead::Describe() const {
  switch (status) {
    case Status::Ok:
      return "read";
    case Status::Missing:
      return "cannot open file: no such file";
    case Status::Folder:
      return "a folder, not a file";
    case Status::NotRegular:
      return "not a regular file";
    case Status::TooLarge:
      return "larger than " + std::to_string(maxBytes) + " bytes";
    case Status::Failed:
      break;
  }
  return std::string("cannot read file: ") + std::strerror(error);
}

}  // namespace engine
