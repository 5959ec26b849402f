/*
 * Appends text lines to one regular file through a descriptor the object owns. Append returns
 * false until an Open has succeeded, and a failed Open leaves the object closed even if another
 * file was open before.
 */
#include "engine/io/LineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

LineFile::~LineFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool LineFile::Open(const std::string& path, std::string& error) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  path_ = path;
  // Non-blocking only for the open itself: a FIFO without a reader must not hang the start.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info {};
  // Checks the opened descriptor, not the path, so the file tested is the one written to.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error = "cannot write to " + path + ": not a regular file";
    return false;
  }
  ::fcntl(fd, F_SETFL, O_APPEND);
  fd_ = fd;
  return true;
}

bool LineFile::Append(const std::string& line) {
  if (fd_ < 0) return false;
  const std::string text = line + "\n";
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd_, data, left);
    if (n < 0 && errno == EINTR) continue;
    // A write returning 0 sets no errno, so it is reported as EIO; retrying it could loop forever.
    if (n <= 0) {
      if (!failureLogged_)
        Log::Error("cannot append to " + path_ + ": " + std::strerror(n < 0 ? errno : EIO));
      failureLogged_ = true;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace engine
