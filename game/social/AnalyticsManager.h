#pragma once

#include <functional>
#include <string>

#include "game/flow/StyleType.h"

namespace game {

// The hooks of a run's events: started, lost, won, restarted and quit through the pause menu.
// They do nothing unless a run log is set (the programs' --analytics FILE): then each event
// becomes one JSON object on a line of its own, with the style, the level and sublevel, the
// coins, the run's game time and the gameplay seed, for designers to study runs. Nothing goes
// over the network.
class AnalyticsManager {
 public:
  using RunLog = std::function<void(const std::string& line)>;

  static void StartGame(StyleType style);
  static void LostGame(StyleType style, int level, int sublevel, int coins);
  static void WinGame(StyleType style, int level, int sublevel, int coins);
  static void RestartGame(StyleType style, int level, int sublevel, int coins);
  static void QuitGame(StyleType style, int level, int sublevel, int coins);

  // The coins argument: the run's collected coins to the nearest integer, a half to even.
  static int Coins(float coinsCollected);

  // Null: no log.
  static void SetRunLog(RunLog log);
  static bool HasRunLog();
};

}  // namespace game
