/*
 * Maps the game's achievements and leaderboards to service identifiers, and sends reports and
 * screen requests once the player is signed in. Reports and screens take the same route: they run
 * at once when signed in, else they go as a callback through Authenticate, which activates the
 * manager and asks the service. The flag avoidSocials is shared by these calls: a failed sign-in
 * sets it, and opening a screen or a successful sign-in clears it.
 */
#include "game/social/SocialManager.h"

#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SocialService.h"

namespace game {

namespace {

// Indexed by the value of AchievementsName, so the order must follow the enum: patient_completed
// is 3 and takes the fourth entry. A new achievement needs its enum value, its entry here and a
// higher kAchievementCount together.
constexpr const char* kAchievementIds[SocialManager::kAchievementCount] = {
    "velmaric.achievement.normal",       "velmaric.achievement.laser",
    "velmaric.achievement.onedimension", "velmaric.achievement.patient",
    "velmaric.achievement.infinite3",    "velmaric.achievement.infinite5",
};
// Same rule, with LeaderBoardsName and kLeaderBoardCount.
constexpr const char* kLeaderBoardIds[SocialManager::kLeaderBoardCount] = {
    "velmaric.leaderboard.normal",       "velmaric.leaderboard.laser",
    "velmaric.leaderboard.onedimension", "velmaric.leaderboard.patient",
    "velmaric.leaderboard.infinite",
};

}  // namespace

engine::SocialService& SocialManager::Service() {
  return engine::Engine::Current().platform().Social();
}

const engine::SocialRecords* SocialManager::DeviceRecords() { return Service().DeviceRecords(); }

const char* SocialManager::Identifier(AchievementsName name) {
  return kAchievementIds[static_cast<int>(name)];
}

const char* SocialManager::Identifier(LeaderBoardsName name) {
  return kLeaderBoardIds[static_cast<int>(name)];
}

SocialManager::LeaderBoardsName SocialManager::BoardOf(StyleType style) {
  switch (style) {
    case StyleType::STANDARD:
      return LeaderBoardsName::normal;
    case StyleType::LASER:
      return LeaderBoardsName::laser;
    case StyleType::ONEDIMENSION:
      return LeaderBoardsName::one_dimension;
    case StyleType::PATIENT:
      return LeaderBoardsName::patient;
    case StyleType::INFINITE:
      return LeaderBoardsName::infinite;
  }
  // Reached only by a value outside the cases above, such as one cast from a number.
  return LeaderBoardsName::normal;
}

std::optional<SocialManager::AchievementsName> SocialManager::CompletionOf(StyleType style) {
  switch (style) {
    case StyleType::STANDARD:
      return AchievementsName::normal_completed;
    case StyleType::LASER:
      return AchievementsName::laser_completed;
    case StyleType::ONEDIMENSION:
      return AchievementsName::one_dimension_completed;
    case StyleType::PATIENT:
      return AchievementsName::patient_completed;
    case StyleType::INFINITE:
      // The infinite style has achievements for levels reached, which this method does not give.
      break;
  }
  return std::nullopt;
}

void SocialManager::Activate() {
  if (activated) return;
  // A platform without a service never activates.
  if (!Service().Present()) return;
  try {
    for (int i = 0; i < kAchievementCount; ++i)
      achievementsList[static_cast<AchievementsName>(i)] = kAchievementIds[i];
    for (int i = 0; i < kLeaderBoardCount; ++i)
      leaderBoardsList[static_cast<LeaderBoardsName>(i)] = kLeaderBoardIds[i];
    // Set last, so an exception while filling leaves the manager inactive; the catch empties both
    // maps and a later call can start again.
    activated = true;
  } catch (const std::exception& e) {
    achievementsList.clear();
    leaderBoardsList.clear();
    engine::Log::Error("Error activating socials");
    engine::Log::Error(e.what());
  }
}

// The callback runs at once for a signed-in player, or later after a successful sign-in. In every
// other case, with no service, avoidSocials set or a failed answer, it is dropped without a call.
void SocialManager::Authenticate(std::function<void()> callback) {
  Activate();
  if (!activated) return;
  engine::SocialService& service = Service();
  // Tested before avoidSocials, so a player who is already signed in is served even while that
  // flag is set.
  if (service.IsAuthenticated()) {
    if (callback) callback();
    return;
  }
  if (avoidSocials) return;
  // The answer comes on a later frame; the manager may have gone with the engine by then.
  service.Authenticate([callback = std::move(callback)](bool success) {
    SocialManager* self = Existing();
    if (!self) return;
    if (!success) {
      self->avoidSocials = true;
      return;
    }
    self->avoidSocials = false;
    if (callback) callback();
  });
}

void SocialManager::ShowAchievements() {
  // Cleared first, or Authenticate would return without asking after an earlier refusal.
  avoidSocials = false;
  if (Service().IsAuthenticated()) {
    Service().ShowScreen(engine::SocialService::Screen::Achievements);
    return;
  }
  Authenticate([] {
    if (Service().IsAuthenticated())
      Service().ShowScreen(engine::SocialService::Screen::Achievements);
  });
}

void SocialManager::ShowLeaderBoards() {
  avoidSocials = false;
  if (Service().IsAuthenticated()) {
    Service().ShowScreen(engine::SocialService::Screen::Leaderboards);
    return;
  }
  Authenticate([] {
    if (Service().IsAuthenticated())
      Service().ShowScreen(engine::SocialService::Screen::Leaderboards);
  });
}

void SocialManager::CompleteAchievement(AchievementsName name) {
  // Reports go to the identifiers of the maps, which only activation fills: a report before the
  // first sign-in would otherwise go to an empty name.
  Activate();
  if (!activated) return;
  // May run frames later, so it captures the name by value and looks the manager up again instead
  // of holding `this`.
  auto report = [name] {
    SocialManager* self = Existing();
    if (!self) return;
    Service().ReportProgress(self->achievementsList[name], 100.0, nullptr);
  };
  // If sign-in is refused or avoidSocials is set, this report is dropped; it is not queued for a
  // later sign-in.
  if (Service().IsAuthenticated())
    report();
  else
    Authenticate(report);
}

void SocialManager::AddToLeaderBoard(LeaderBoardsName name, int value, int level) {
  Activate();
  if (!activated) return;
  // Value and level are copied now, so a late sign-in still reports the score of this call.
  auto report = [name, value, level] {
    SocialManager* self = Existing();
    if (!self) return;
    Service().ReportScore(self->leaderBoardsList[name], value, level, nullptr);
  };
  if (Service().IsAuthenticated())
    report();
  else
    Authenticate(report);
}

}  // namespace game
