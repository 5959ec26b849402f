/*
 * Keeps achievements and scores in memory and writes them through a preference store after each
 * report. The records are read on first use, by a report or by DeviceRecords; reports then change
 * that copy and save it whole. Answers are posted to the engine's main thread instead of being
 * called inside the request.
 */
#include "engine/social/DeviceSocialService.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceBackend.h"

namespace engine {
namespace {

// The lambda holds its own copy of the answer, so the caller's may be gone by the time it runs; an
// empty answer posts nothing.
void AnswerLater(const SocialService::Answer& answer, bool success) {
  if (!answer) return;
  Engine::Current().mainThread().Post([answer, success] { answer(success); });
}

}  // namespace

// store_ is built on *backend_, so the backend must not be null and backend_ has to stay declared
// before store_: members are built in declaration order and destroyed in reverse.
DeviceSocialService::DeviceSocialService(std::unique_ptr<PreferenceBackend> backend,
                                         std::function<std::string()> today)
    : backend_(std::move(backend)), today_(std::move(today)), store_(*backend_) {}

DeviceSocialService::~DeviceSocialService() = default;

void DeviceSocialService::EnsureLoaded() const {
  if (loaded_) return;
  // Set before reading, so damaged records are set aside once and not read again on later calls.
  loaded_ = true;
  // The store sets a file that is no JSON object aside by itself; one whose values have the
  // wrong shape is set aside here, and both start over with empty records.
  std::map<std::string, std::string> table;
  for (const char* key : SocialRecords::kTableKeys)
    if (store_.HasKey(key)) table[key] = store_.GetString(key);
  std::string problem;
  if (std::optional<SocialRecords> read = SocialRecords::FromTable(table, problem)) {
    records_ = std::move(*read);
    return;
  }
  Log::Error("social records: " + problem);
  store_.KeepStoredAside("the social records are damaged (" + problem + ")");
  records_ = SocialRecords();
}

const SocialRecords* DeviceSocialService::DeviceRecords() const {
  EnsureLoaded();
  return &records_;
}

void DeviceSocialService::Authenticate(Answer answer) { AnswerLater(answer, true); }

void DeviceSocialService::ReportProgress(const std::string& achievement, double percent,
                                         Answer answer) {
  EnsureLoaded();
  records_.ReportProgress(achievement, percent, today_ ? today_() : std::string());
  Save(answer);
}

void DeviceSocialService::ReportScore(const std::string& leaderboard, int64_t score,
                                      int64_t context, Answer answer) {
  EnsureLoaded();
  records_.ReportScore(leaderboard, score, context, today_ ? today_() : std::string());
  Save(answer);
}

void DeviceSocialService::Save(const Answer& answer) {
  // All three keys are rewritten, even when a report changed just one record.
  for (const auto& [key, text] : records_.ToTable()) store_.SetString(key, text);
  AnswerLater(answer, store_.Save());
}

void DeviceSocialService::ShowScreen(Screen screen) {
  if (drawer_) drawer_(screen);
}

bool DeviceSocialService::Flush() { return store_.Flush(); }

}  // namespace engine
