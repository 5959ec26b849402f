#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class SocialRecords;

// A platform's service for achievements and leaderboards: the local player's sign-in, progress
// of an achievement in percent, scores on a leaderboard, and the service's two screens.
// Requests are made on the main thread; every answer (sign-in, report) comes later, and is run
// on the main thread through the frame loop (MainThreadQueue), whatever thread the service
// itself answers on.
class SocialService {
 public:
  enum class Screen { Achievements, Leaderboards };
  using Answer = std::function<void(bool success)>;
  // Opens one of the game's own screens, for a service that has none of its own.
  using ScreenDrawer = std::function<void(Screen)>;

  virtual ~SocialService() = default;

  // False for the null service: a platform without any.
  virtual bool Present() const = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void Authenticate(Answer answer) = 0;
  virtual void ReportProgress(const std::string& achievement, double percent, Answer answer) = 0;
  // `context` travels with the score (the game puts the level reached there).
  virtual void ReportScore(const std::string& leaderboard, int64_t score, int64_t context,
                           Answer answer) = 0;
  virtual void ShowScreen(Screen screen) = 0;

  // What a service keeps on the device itself, for the game's own screens; null where the
  // platform's service keeps it and draws its own screens.
  virtual const SocialRecords* DeviceRecords() const { return nullptr; }
  virtual void SetScreenDrawer(ScreenDrawer /*drawer*/) {}
  // Waits until what the service keeps on the device is written (on quit, in the background).
  virtual bool Flush() { return true; }
};

// A platform without a service: nobody signs in, nothing is reported, nothing is shown, and
// requests are never answered.
class NullSocialService : public SocialService {
 public:
  bool Present() const override { return false; }
  bool IsAuthenticated() const override { return false; }
  void Authenticate(Answer) override {}
  void ReportProgress(const std::string&, double, Answer) override {}
  void ReportScore(const std::string&, int64_t, int64_t, Answer) override {}
  void ShowScreen(Screen) override {}
};

}  // namespace engine
