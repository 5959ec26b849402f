#include "engine/io/FilePreferenceBackend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileRead.h"
#include "engine/io/PreferenceJson.h"

namespace engine {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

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

FilePreferenceBackend::FilePreferenceBackend(std::string folder, std::string fileName,
                                             const PreferenceFormat& format)
    : folder_(std::move(folder)), fileName_(std::move(fileName)), format_(&format) {
  path_ = (std::filesystem::path(folder_) / fileName_).string();
}

void FilePreferenceBackend::RemoveStaleTemporaries() {
  // A save cut short by a kill or a power cut leaves its temporary file behind; nothing else
  // would ever remove it. Only this program writes them, and it has not saved yet.
  const std::string prefix = fileName_ + ".tmp.";
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_.empty() ? "." : folder_, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code removeError;
    if (std::filesystem::remove(it->path(), removeError))
      Log::Info("preferences: removed " + it->path().string() + " left by an interrupted save");
  }
}

PreferenceRead FilePreferenceBackend::Read() {
  RemoveStaleTemporaries();
  PreferenceRead read;
  std::string text;
  FileRead file = FileRead::Whole(path_, kMaxFileBytes, text);
  switch (file.status) {
    case FileRead::Status::Ok:
      break;
    case FileRead::Status::Missing:
      // No file (or no folder) yet is simply a first run.
      read.status = PreferenceRead::Status::Missing;
      return read;
    case FileRead::Status::NotRegular:
    case FileRead::Status::TooLarge:
      // Something is there and it is no save this game wrote; it can still be moved away.
      read.status = PreferenceRead::Status::Damaged;
      read.problem = path_ + " is " + file.Describe();
      return read;
    case FileRead::Status::Folder:
      // Someone's folder is not ours to move.
    case FileRead::Status::Failed:
      read.status = PreferenceRead::Status::Unreadable;
      read.problem = path_ + ": " + file.Describe();
      return read;
  }
  std::string problem;
  if (!format_->Decode(text, read.values, problem)) {
    read.status = PreferenceRead::Status::Damaged;
    read.problem = path_ + " is damaged (" + problem + ")";
    return read;
  }
  read.status = PreferenceRead::Status::Ok;
  return read;
}

std::vector<std::pair<long, std::string>> FilePreferenceBackend::KeptDamaged() const {
  std::vector<std::pair<long, std::string>> kept;
  const std::string prefix = fileName_ + ".damaged-";
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_.empty() ? "." : folder_, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    kept.emplace_back(std::stol(digits), it->path().string());
  }
  std::sort(kept.begin(), kept.end());
  return kept;
}

bool FilePreferenceBackend::SetAside(std::string& where) {
  // What is set aside must be the file as it is on disk, not one a queued save is replacing.
  Flush();
  std::vector<std::pair<long, std::string>> kept = KeptDamaged();
  long number = kept.empty() ? 1 : kept.back().first + 1;
  for (int attempt = 0; attempt < 100; ++attempt, ++number) {
    std::string target = path_ + ".damaged-" + std::to_string(number);
    // A hard link never replaces an existing name, so an earlier damaged save cannot be lost
    // even to a second copy of the game doing the same at the same moment.
    if (::link(path_.c_str(), target.c_str()) == 0) {
      ::unlink(path_.c_str());
    } else if (errno == EEXIST) {
      continue;
    } else if (errno == ENOENT) {
      Log::Error("preferences: cannot keep " + path_ + " aside: it is gone");
      return false;
    } else {
      // File systems without hard links: check, then rename (the gap only matters to two
      // copies of the game racing).
      struct stat info {};
      if (::lstat(target.c_str(), &info) == 0) continue;
      if (::rename(path_.c_str(), target.c_str()) != 0) {
        Log::Error("preferences: cannot keep " + path_ + " aside as " + target + ": " +
                   ErrnoText(errno));
        return false;
      }
    }
    where = target;
    kept = KeptDamaged();
    for (size_t i = 0; i + kKeptDamaged < kept.size(); ++i) ::unlink(kept[i].second.c_str());
    return true;
  }
  Log::Error("preferences: cannot keep " + path_ + " aside: no free name");
  return false;
}

bool FilePreferenceBackend::Write(const std::string& text, std::string& error) const {
  auto fail = [&](const std::string& step, const std::string& reason) {
    error = "preferences: cannot save " + path_ + ": " + step + ": " + reason;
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

bool FilePreferenceBackend::Store(const std::map<std::string, std::string>& values) {
  std::string text = format_->Encode(values);
  if (!writer_) {
    std::string error;
    if (Write(text, error)) return true;
    Log::Error(error);
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only the newest table matters: a save still waiting is simply replaced by this one.
    pending_ = std::move(text);
    hasPending_ = true;
  }
  wake_.notify_one();
  // Failures are told at Flush, not here: whether the last write has finished by the next save
  // is a matter of timing, and the log of a headless run must not depend on it.
  return true;
}

void FilePreferenceBackend::WriteInBackground() {
  if (writer_) return;
  writer_ = std::make_unique<std::thread>([this] { WriterLoop(); });
}

void FilePreferenceBackend::WriterLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return hasPending_ || stopping_; });
    if (!hasPending_) return;
    std::string text = std::move(pending_);
    hasPending_ = false;
    writing_ = true;
    lock.unlock();
    std::string error;
    bool ok = Write(text, error);
    lock.lock();
    writing_ = false;
    // The log belongs to the main thread: errors wait there for the next Store or Flush.
    if (!ok) writerErrors_.push_back(std::move(error));
    idle_.notify_all();
  }
}

bool FilePreferenceBackend::ReportWriterErrors() {
  std::vector<std::string> errors;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    errors.swap(writerErrors_);
  }
  for (const std::string& e : errors) Log::Error(e);
  return errors.empty();
}

bool FilePreferenceBackend::Flush() {
  if (!writer_) return true;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !hasPending_ && !writing_; });
  }
  return ReportWriterErrors();
}

FilePreferenceBackend::~FilePreferenceBackend() {
  if (!writer_) return;
  Flush();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  writer_->join();
}

}  // namespace engine
