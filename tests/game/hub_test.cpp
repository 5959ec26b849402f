#include "LevelFixture.h"
#include "base/core/StateManager.h"
#include "game/flow/GlobalData.h"
#include "game/flow/LevelHub.h"
#include "game/flow/LevelLogic.h"
#include "game/flow/MatchData.h"

namespace {

class HubTest : public gametest::LevelFixture {};

TEST_F(HubTest, DerivedPropertiesReadTheRunAndThePause) {
  StartLevel();  // the start-up routine creates the records
  ASSERT_NE(hub, nullptr);
  ASSERT_NE(hub->levelLogic, nullptr);
  EXPECT_EQ(hub->MatchData(), hub->levelLogic->matchData.get());
  EXPECT_EQ(hub->GlobalData(), hub->levelLogic->globalData.get());
  ASSERT_NE(hub->MatchData(), nullptr);
  hub->MatchData()->match_speedFactor = 1.25f;
  EXPECT_FLOAT_EQ(hub->SpeedFactor(), 1.25f);
  EXPECT_NE(hub->audioLogic, nullptr);

  base::StateManager::Instance()->Pause(true);
  EXPECT_TRUE(hub->Paused());
  base::StateManager::Instance()->Pause(false);
  EXPECT_FALSE(hub->Paused());

  hub->levelLogic = nullptr;
  EXPECT_EQ(hub->MatchData(), nullptr);
  EXPECT_EQ(hub->GlobalData(), nullptr);
}

}  // namespace
