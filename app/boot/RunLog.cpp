/*
 * Hands the game's analytics lines to a file through a callback that captures this object, so the
 * destructor detaches it before the file goes.
 */
#include "app/boot/RunLog.h"

#include "game/social/AnalyticsManager.h"

namespace velmaric {

RunLog::~RunLog() { Close(); }

bool RunLog::Open(const std::string& path, std::string& error) {
  Close();
  if (!file_.Open(path, error)) return false;
  game::AnalyticsManager::SetRunLog([this](const std::string& line) { file_.Append(line); });
  return true;
}

void RunLog::Close() {
  if (file_.isOpen()) game::AnalyticsManager::SetRunLog(nullptr);
}

}  // namespace velmaric
