#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/io/PreferenceBackend.h"
#include "engine/io/PreferenceJson.h"

namespace engine {

// The desktop and headless store: the whole table as one JSON object in `folder/fileName`.
// A save never leaves a half-written file behind: the table goes to a temporary file in the
// same folder, is flushed to disk and then renamed over the old one, so a crash or power cut
// leaves either the old save or the new one. The web build keeps its table in localStorage and
// leaves this file out.
class FilePreferenceBackend : public PreferenceBackend {
 public:
  // The folder is created on the first save if it does not exist yet. The format outlives the
  // backend (the two formats are static).
  explicit FilePreferenceBackend(std::string folder, std::string fileName = "prefs.json",
                                 const PreferenceFormat& format = PreferenceFormat::Strings());
  // Writes what is still waiting, then stops the writer thread.
  ~FilePreferenceBackend() override;
  FilePreferenceBackend(const FilePreferenceBackend&) = delete;
  FilePreferenceBackend& operator=(const FilePreferenceBackend&) = delete;

  // From now on Store only hands the table to a writer thread and returns: the two fsyncs of a
  // save cost milliseconds, which the frame cannot spare. Saves coming faster than the disk are
  // folded into the newest. A failed background write is logged at the next Flush (which then
  // returns false), so the log only changes at points the program chooses and a headless run
  // stays the same from run to run. The desktop and the simulator (with --prefs) turn this on.
  void WriteInBackground();

  // Saves are a few hundred bytes; anything near this is not one of ours.
  static constexpr size_t kMaxFileBytes = size_t{1} << 20;
  // How many set-aside saves stay (prefs.json.damaged-N, the highest N newest).
  static constexpr size_t kKeptDamaged = 5;

  // Also removes temporary files an interrupted save left behind.
  PreferenceRead Read() override;
  bool Store(const std::map<std::string, std::string>& values) override;
  bool SetAside(std::string& where) override;
  bool Flush() override;

  const std::string& folder() const { return folder_; }
  const std::string& path() const { return path_; }

 private:
  // The durable replace of the file by `text`: temporary file, fsync, rename, fsync of the
  // folder. Touches no shared state and logs nothing, so the writer thread can run it.
  bool Write(const std::string& text, std::string& error) const;
  void WriterLoop();
  bool ReportWriterErrors();
  void RemoveStaleTemporaries();
  // The set-aside saves by number, lowest first.
  std::vector<std::pair<long, std::string>> KeptDamaged() const;

  std::string folder_;
  std::string fileName_;
  std::string path_;
  const PreferenceFormat* format_;

  std::unique_ptr<std::thread> writer_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a table is waiting, or the writer should stop
  std::condition_variable idle_;  // nothing waiting and nothing being written
  std::string pending_;
  bool hasPending_ = false;
  bool writing_ = false;
  bool stopping_ = false;
  std::vector<std::string> writerErrors_;
};

}  // namespace engine
