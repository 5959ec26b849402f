#pragma once

#include <map>
#include <string>

#include "engine/io/PreferenceBackend.h"

namespace engine {

// The desktop and headless store: the whole table as one JSON object in `folder/fileName`.
// A save never leaves a half-written file behind: the table goes to a temporary file in the
// same folder, is flushed to disk and then renamed over the old one, so a crash or power cut
// leaves either the old save or the new one. The web build keeps its table in localStorage and
// leaves this file out.
class FilePreferenceBackend : public PreferenceBackend {
 public:
  // The folder is created on the first save if it does not exist yet.
  explicit FilePreferenceBackend(std::string folder, std::string fileName = "prefs.json");

  std::map<std::string, std::string> Load() override;
  bool Store(const std::map<std::string, std::string>& values) override;

  const std::string& folder() const { return folder_; }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string fileName_;
  std::string path_;
};

}  // namespace engine
