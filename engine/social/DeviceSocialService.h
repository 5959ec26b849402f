#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/io/PreferenceStore.h"
#include "engine/platform/SocialService.h"
#include "engine/social/SocialRecords.h"

namespace engine {

class PreferenceBackend;

// The social service of platforms that have none (the desktop, the browser, the simulator):
// the one local player is always signed in, and achievements and leaderboards are kept on the
// device in a preference table of their own ("social.json" beside the save, its own
// localStorage item on the web), written as one JSON document. It goes through its own
// PreferenceStore, so a save is atomic and a damaged file is set aside and started over exactly
// as the save is, without ever touching the save. The screens are the game's: ShowScreen calls
// the drawer the game set.
class DeviceSocialService : public SocialService {
 public:
  // `today` gives the local date written beside what is reached ("2026-12-25"); none: no date.
  DeviceSocialService(std::unique_ptr<PreferenceBackend> backend,
                      std::function<std::string()> today = nullptr);
  ~DeviceSocialService() override;

  bool Present() const override { return true; }
  bool IsAuthenticated() const override { return true; }
  // Succeeds, answered on the next frame.
  void Authenticate(Answer answer) override;
  void ReportProgress(const std::string& achievement, double percent, Answer answer) override;
  void ReportScore(const std::string& leaderboard, int64_t score, int64_t context,
                   Answer answer) override;
  void ShowScreen(Screen screen) override;
  const SocialRecords* DeviceRecords() const override;
  void SetScreenDrawer(ScreenDrawer drawer) override { drawer_ = std::move(drawer); }
  bool Flush() override;

  PreferenceBackend& backend() { return *backend_; }

 private:
  void EnsureLoaded() const;
  // Writes the records; the answer says whether they reached the backend.
  void Save(const Answer& answer);

  std::unique_ptr<PreferenceBackend> backend_;
  std::function<std::string()> today_;
  mutable PreferenceStore store_;
  mutable SocialRecords records_;
  mutable bool loaded_ = false;
  ScreenDrawer drawer_;
};

}  // namespace engine
