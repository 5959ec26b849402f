#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/config/ConfigLevel.h"
#include "game/flow/MatchData.h"

namespace {

using game::ConfigLevel;
using game::MatchData;

ConfigLevel IntensityConfig(int start, int perLevel, int min, int max) {
  ConfigLevel c;
  c.game_startIntensity = start;
  c.game_intensityPerLevel = perLevel;
  c.game_minIntensity = min;
  c.game_maxIntensity = max;
  c.game_startSpeedFactor = 1.0f;
  c.game_endSpeedFactor = 2.0f;
  c.game_subLevelsPerLevel = 4;
  return c;
}

TEST(MatchDataTest, IntensityClimbsByLevelAndSublevelWithTheTutorialsGentlerStart) {
  struct Row {
    bool firstLevelCompleted;
    int level, subLevel;
    int start, max;
    int intensity;
    float speedFactor;
  } rows[] = {
      // A normal run: a full level above a tutorial, thirds of a level per sublevel.
      {true, 0, 0, 0, 100, 13, 1.13f},
      {true, 0, 1, 0, 100, 16, 1.16f},
      {true, 0, 2, 0, 100, 20, 1.2f},
      {true, 0, 3, 0, 100, 20, 1.2f},
      {true, 1, 0, 0, 100, 23, 1.23f},
      {true, 4, 2, 0, 100, 60, 1.6f},
      // A run that has not finished a level yet plays the tutorial curve.
      {false, 0, 0, 0, 100, 3, 1.03f},
      {false, 0, 1, 0, 100, 6, 1.06f},
      {false, 0, 2, 0, 100, 10, 1.1f},
      {false, 1, 0, 0, 100, 16, 1.16f},
      {false, 1, 1, 0, 100, 23, 1.23f},
      {false, 1, 2, 0, 100, 30, 1.3f},
      {false, 2, 0, 0, 100, 33, 1.33f},
      // Clamped at both ends; at the top the speed factor is the end value exactly.
      {true, 9, 3, 0, 60, 60, 2.0f},
      {true, 0, 0, -50, 100, 0, 1.0f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("tutorial done " + std::to_string(r.firstLevelCompleted) + ", level " +
                 std::to_string(r.level) + "-" + std::to_string(r.subLevel));
    MatchData m;
    m.tutorialData = std::make_shared<game::TutorialData>();
    m.tutorialData->firstLevelCompleted = r.firstLevelCompleted;
    m.match_level = r.level;
    m.match_subLevel = r.subLevel;
    m.UpdateIntensity(IntensityConfig(r.start, 10, 0, r.max));
    EXPECT_EQ(m.match_intensity, r.intensity);
    EXPECT_FLOAT_EQ(m.match_speedFactor, r.speedFactor);
    EXPECT_EQ(m.isTutorial, !r.firstLevelCompleted);
  }
}

TEST(MatchDataTest, ATutorialRunStaysATutorialRunOnceTheFirstLevelIsDone) {
  MatchData m;
  m.tutorialData = std::make_shared<game::TutorialData>();
  m.UpdateIntensity(IntensityConfig(0, 10, 0, 100));
  m.tutorialData->firstLevelCompleted = true;
  m.match_level = 1;
  m.UpdateIntensity(IntensityConfig(0, 10, 0, 100));
  EXPECT_TRUE(m.isTutorial);
  EXPECT_EQ(m.match_intensity, 16);
}

TEST(MatchDataTest, CoinsStayWithinTheirRangeAndOnlyGainsCountAsScore) {
  struct Row {
    float held, collected, gain;
    float heldAfter, collectedAfter;
  } rows[] = {
      {3, 10, -5, 0, 10},           // a loss larger than the coins held leaves 0
      {0, 0, 20000, 10000, 20000},  // held coins cap at 10000, the score does not
      {9990, 50, 25, 10000, 75},
      {40, 40, -12.5f, 27.5f, 40},  // the mirror stage's half losses leave fractions
      {5, 5, 0, 5, 5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.held) + " + " + std::to_string(r.gain));
    MatchData m;
    m.ship_coins = r.held;
    m.match_coinsCollected = r.collected;
    m.GainCoins(r.gain);
    EXPECT_FLOAT_EQ(m.ship_coins, r.heldAfter);
    EXPECT_FLOAT_EQ(m.match_coinsCollected, r.collectedAfter);
  }
}

TEST(MatchDataTest, GetCoinsRoundsHalfToEven) {
  struct Row {
    float coins;
    int shown;
  } rows[] = {{2.5f, 2}, {3.5f, 4},   {2.4999f, 2},   {2.5001f, 3}, {0.5f, 0},
              {1.5f, 2}, {27.5f, 28}, {10000, 10000}, {0, 0}};
  for (const Row& r : rows) {
    MatchData m;
    m.ship_coins = r.coins;
    EXPECT_EQ(m.GetCoins(), r.shown) << r.coins;
  }
}

TEST(MatchDataTest, PercentGettersRepairOutOfRangeValuesBeforeDividing) {
  MatchData m;
  m.ship_maxHealth = 5;
  m.ship_health = -2;
  EXPECT_FLOAT_EQ(m.GetHealthPercent(), 0.0f);
  EXPECT_EQ(m.ship_health, 0);
  m.ship_health = 6;  // a heal at full health, before the step clamps it
  EXPECT_FLOAT_EQ(m.GetHealthPercent(), 1.0f);
  EXPECT_EQ(m.ship_health, 5);

  m.ship_maxShield = 4.0f;
  m.ship_shield = 1.0f;
  EXPECT_FLOAT_EQ(m.GetShieldPercent(), 0.25f);
  m.ship_shield = 4.5f;
  EXPECT_FLOAT_EQ(m.GetShieldPercent(), 1.0f);
  EXPECT_FLOAT_EQ(m.ship_shield, 4.0f);

  m.ship_maxAmmo = 3.0f;
  m.ship_ammo = -0.25f;  // a charge can drain below zero within a frame
  EXPECT_FLOAT_EQ(m.GetAmmoPercent(), 0.0f);
  EXPECT_FLOAT_EQ(m.ship_ammo, 0.0f);
}

}  // namespace
