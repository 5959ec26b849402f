/*
 * Turns a run's events into single JSON lines and passes them to one shared log function. The
 * public hooks only choose the event name and go through Write, which adds the game time and the
 * seed itself.
 */
#include "game/social/AnalyticsManager.h"

#include <cmath>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "game/flow/LevelHub.h"
#include "game/flow/MatchData.h"
#include "game/flow/Rounding.h"

namespace game {

namespace {

// A local static is built on first use, so a log can be set at any point of start-up. The
// reference lets SetRunLog replace it.
AnalyticsManager::RunLog& Log() {
  static AnalyticsManager::RunLog log;
  return log;
}

void Write(const char* event, StyleType style, int level, int sublevel, int coins) {
  if (!Log()) return;
  // The game time is the run's own, from the run record the event belongs to.
  const LevelHub* hub = LevelHub::TryInstance();
  const MatchData* match = hub ? hub->MatchData() : nullptr;
  // The ordered type keeps the keys in this order, where plain json would sort them. A game time
  // of 12.34567 is written as 12.346, and 0 when there is no run record.
  nlohmann::ordered_json line = {
      {"event", event},
      {"style", StyleTypeName(style)},
      {"level", level},
      {"sublevel", sublevel},
      {"coins", coins},
      // Milliseconds are plenty, and spare the reader a float's last digits.
      {"gameTime",
       match ? std::round(static_cast<double>(match->match_gameTime) * 1000.0) / 1000.0 : 0.0},
      {"seed", engine::Random::seed()},
  };
  Log()(line.dump());
}

}  // namespace

// 2.5 gives 2 and 3.5 gives 4.
int AnalyticsManager::Coins(float coinsCollected) { return Rounding::HalfEvenInt(coinsCollected); }

void AnalyticsManager::StartGame(StyleType style) { Write("start", style, 0, 0, 0); }

void AnalyticsManager::LostGame(StyleType style, int level, int sublevel, int coins) {
  Write("lost", style, level, sublevel, coins);
}

void AnalyticsManager::WinGame(StyleType style, int level, int sublevel, int coins) {
  Write("won", style, level, sublevel, coins);
}

void AnalyticsManager::RestartGame(StyleType style, int level, int sublevel, int coins) {
  Write("restart", style, level, sublevel, coins);
}

void AnalyticsManager::QuitGame(StyleType style, int level, int sublevel, int coins) {
  Write("quit", style, level, sublevel, coins);
}

void AnalyticsManager::SetRunLog(RunLog log) { Log() = std::move(log); }

bool AnalyticsManager::HasRunLog() { return static_cast<bool>(Log()); }

}  // namespace game
