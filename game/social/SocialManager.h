#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/core/BasePersistentSingleton.h"
#include "game/flow/StyleType.h"

namespace engine {
class SocialService;
class SocialRecords;
}  // namespace engine

namespace game {

// The game's side of achievements and leaderboards, over the platform's social service (the
// on-device one on the desktop, the web and the simulator; the null service where there is
// none, where everything here does nothing visible). It maps the game's names to the service's
// identifiers once the service is there, signs the player in on demand, reports completed
// achievements and scores, and opens the service's screens. After a refused or failed sign-in
// it stops asking by itself until the player opens one of the screens.
class SocialManager : public base::BasePersistentSingleton<SocialManager> {
 public:
  enum class AchievementsName : int {
    normal_completed = 0,
    laser_completed = 1,
    one_dimension_completed = 2,
    patient_completed = 3,
    infinite_reached_3 = 4,
    infinite_reached_5 = 5,
  };
  enum class LeaderBoardsName : int {
    normal = 0,
    laser = 1,
    one_dimension = 2,
    patient = 3,
    infinite = 4,
  };
  static constexpr int kAchievementCount = 6;
  static constexpr int kLeaderBoardCount = 5;

  // Empty until activated.
  std::map<AchievementsName, std::string> achievementsList;
  std::map<LeaderBoardsName, std::string> leaderBoardsList;
  bool avoidSocials = false;
  bool activated = false;

  // Fills the identifier maps once, where the platform has a service.
  void Activate();
  // Makes sure the player is signed in, then runs `callback`.
  void Authenticate(std::function<void()> callback = nullptr);
  void ShowAchievements();
  void ShowLeaderBoards();
  void CompleteAchievement(AchievementsName name);
  // `level` is the level reached, kept with the score where the service keeps a context.
  void AddToLeaderBoard(LeaderBoardsName name, int value, int level = 0);

  static const char* Identifier(AchievementsName name);
  static const char* Identifier(LeaderBoardsName name);
  // The board of a style's runs, and the achievement a victory in it completes (none for
  // INFINITE).
  static LeaderBoardsName BoardOf(StyleType style);
  static std::optional<AchievementsName> CompletionOf(StyleType style);

  // The current engine's platform service.
  static engine::SocialService& Service();
  // What the on-device service keeps, for the game's own screens; null for a platform's own.
  static const engine::SocialRecords* DeviceRecords();
};

}  // namespace game
