#include "engine/io/FilePreferenceBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/PreferenceJson.h"

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// Reads the whole file. Returns 0 on success, ENOENT when there is no file, else the errno.
int ReadWhole(const std::string& path, std::string& text) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  text.clear();
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      int error = errno;
      ::close(fd);
      return error;
    }
  }
  ::close(fd);
  return 0;
}

bool WriteAll(int fd, const std::string& text) {
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FilePreferenceBackend::FilePreferenceBackend(std::string folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)) {
  path_ = (std::filesystem::path(folder_) / fileName_).string();
}

std::map<std::string, std::string> FilePreferenceBackend::Load() {
  std::map<std::string, std::string> values;
  std::string text;
  int error = ReadWhole(path_, text);
  // No file (or no folder) yet is simply a first run.
  if (error == ENOENT) return values;
  if (error != 0) {
    Log::Error("preferences: cannot read " + path_ + ": " + ErrnoText(error) +
               "; starting with no saved preferences");
    return values;
  }
  std::string problem;
  if (!PreferenceJson::Decode(text, values, problem)) {
    // The damaged file stays until the next save replaces it, so it can still be looked at.
    Log::Error("preferences: " + path_ + " is damaged (" + problem +
               "); starting with no saved preferences");
  }
  return values;
}

bool FilePreferenceBackend::Store(const std::map<std::string, std::string>& values) {
  auto fail = [&](const std::string& step, const std::string& reason) {
    Log::Error("preferences: cannot save " + path_ + ": " + step + ": " + reason);
    return false;
  };

  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) return fail("creating folder " + folder_, ec.message());
  }

  // A unique name per save, so two copies of the game saving at once cannot write into the same
  // temporary file. It sits next to the target because rename only replaces atomically within
  // one file system.
  std::string pattern = path_ + ".tmp.XXXXXX";
  std::vector<char> tempName(pattern.begin(), pattern.end());
  tempName.push_back('\0');
  int fd = ::mkstemp(tempName.data());
  if (fd < 0) return fail("creating temporary file", ErrnoText(errno));
  std::string tempPath(tempName.data());

  auto abandon = [&](const std::string& step, int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(tempPath.c_str());
    return fail(step, ErrnoText(error));
  };

  // mkstemp makes the file private to the owner; a save file is no secret, give it the usual mode.
  ::fchmod(fd, 0644);
  std::string text = PreferenceJson::Encode(values);
  if (!WriteAll(fd, text)) return abandon("writing temporary file", errno);
  // Without the flush a crash right after the rename can leave an empty file under the new name.
  if (::fsync(fd) != 0) return abandon("flushing temporary file", errno);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon("closing temporary file", errno);
  if (::rename(tempPath.c_str(), path_.c_str()) != 0) return abandon("replacing the file", errno);

  // Makes the rename itself durable. Some file systems cannot sync a folder; the save has already
  // taken its place, so that is not reported as a failure.
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace engine
