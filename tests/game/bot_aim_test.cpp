// Where the computer player expects a target to be when its shot gets there. The bot fires on
// that guess alone, so a guess that misses the turn at the end of a sway keeps the bot firing
// behind a target for good (and a new player's shooting lesson never ends).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WaveFixture.h"
#include "game/dev/BotAim.h"
#include "game/enemies/MainEnemy.h"
#include "game/stages/EnemyPath.h"

namespace gametest {
namespace {

using game::EnemyPathPoint;
using game::EnemyType;
using gametest::Point;

class BotAimTest : public EnemyFixture {
 protected:
  BotAimTest() {
    game::EnemyData& scout = config->mainParams.Record(EnemyType::MAIN_SCOUT);
    scout.speed = 4.0f;
    scout.shotCooldown = 100.0f;  // a plain enemy fires on its cooldown; these only fly
  }

  // Spawned as the main stage does: path first (loops for good), then the reset that moves it.
  game::MainEnemy* Spawn(const std::vector<EnemyPathPoint>& points) {
    auto* e = MakeEnemy<game::MainEnemy>(EnemyType::MAIN_SCOUT, 1);
    game::EnemyPath path;
    path.points = points;
    e->SetPath(&path, true);
    e->ResetEnemy();
    return e;
  }

  game::BotAim::Field Field() const {
    game::BotAim::Field f;
    f.speedFactor = match->match_speedFactor;
    f.halfWidth = ui->screenWidth * 0.5f;
    f.pointLag = 0.5f / 30.0f;  // half of the fixture's frame
    return f;
  }
};

// A swaying path: down from the top, then back and forth across the centre for good.
const std::vector<EnemyPathPoint> kSway = {Point(0.0f, 21.0f), Point(-2.5f, 14.5f),
                                           Point(2.5f, 14.5f, 0.0f, 1)};

struct AheadCase {
  const char* name;
  std::vector<EnemyPathPoint> points;
  float speedFactor;
  double after;  // seconds flown before the guess
  float ahead;   // seconds the guess looks ahead
};

TEST_F(BotAimTest, TheGuessIsWhereTheEnemysOwnMoverTakesIt) {
  const std::vector<AheadCase> cases = {
      {"along the segment under way", kSway, 1.0f, 0.3, 0.7f},
      // Arrives at the sway's first end after 1.74 s and turns back across the centre.
      {"through the turn at the end of the way down", kSway, 1.0f, 1.5, 0.7f},
      {"through a turn at the end of a sway", kSway, 1.0f, 2.6, 0.9f},
      {"over a whole segment and into the next", kSway, 1.0f, 2.0, 1.8f},
      {"in a run twice as fast", kSway, 2.0f, 0.6, 0.6f},
      // Down to a point it waits on for 2 s, then off the top.
      {"into a wait",
       {Point(0.0f, 20.0f), Point(1.0f, 14.0f, 2.0f), Point(1.0f, 22.0f)},
       1.0f,
       0.8,
       1.0f},
  };
  for (const AheadCase& c : cases) {
    SCOPED_TRACE(c.name);
    match->match_speedFactor = c.speedFactor;
    game::MainEnemy* e = Spawn(c.points);
    StepSeconds(c.after);
    const glm::vec2 from = e->Position();
    const glm::vec2 guess = game::BotAim::Ahead(*e, c.ahead, Field());
    StepSeconds(c.ahead);
    // The mover draws each curve's bulge at random within a tenth, and picks up the next
    // segment at the end of a frame: a few hundredths of a unit.
    EXPECT_NEAR(guess.x, e->Position().x, 0.12f) << "from " << from.x << "," << from.y;
    EXPECT_NEAR(guess.y, e->Position().y, 0.12f) << "from " << from.x << "," << from.y;
    e->gameObject()->SetActive(false);
  }
}

TEST_F(BotAimTest, AnEnemyOffItsPathOrWaitingStaysWhereItIs) {
  // No path: nothing moves it.
  auto* still = MakeEnemy<game::MainEnemy>(EnemyType::MAIN_SCOUT, 1);
  still->ResetEnemy();  // takes the record, and with it the cooldown that keeps it from firing
  still->transform()->SetPosition({3.0f, 12.0f, 0.0f});
  const glm::vec2 guess = game::BotAim::Ahead(*still, 2.0f, Field());
  EXPECT_FLOAT_EQ(guess.x, 3.0f);
  EXPECT_FLOAT_EQ(guess.y, 12.0f);
  // Waiting on a point: however far ahead, the guess holds it there (a wait under way cannot
  // be told from one starting).
  game::MainEnemy* waiting = Spawn({Point(0.0f, 20.0f), Point(0.0f, 14.0f, 5.0f)});
  StepSeconds(2.0);
  ASSERT_FALSE(waiting->moving);
  const glm::vec2 held = game::BotAim::Ahead(*waiting, 3.0f, Field());
  EXPECT_NEAR(held.x, 5.4f, 1e-3f);
  EXPECT_NEAR(held.y, 14.0f, 1e-3f);
}

TEST_F(BotAimTest, TheMeetingIsWhereTheShotAndTheTargetArriveTogether) {
  game::MainEnemy* e = Spawn(kSway);
  StepSeconds(1.5);
  const glm::vec2 muzzle{5.4f, 3.5f};
  const float speed = 16.0f, delay = 1.0f / 30.0f;
  const glm::vec2 meet = game::BotAim::Meet(*e, {0.0f, 0.0f}, muzzle, speed, delay, Field());
  // The shot needs (meet.y - muzzle.y) / speed after its delay; the target is at the meeting
  // then, to well within its own size.
  const float arrival = delay + (meet.y - muzzle.y) / speed;
  const glm::vec2 there = game::BotAim::Ahead(*e, arrival, Field());
  EXPECT_NEAR(meet.x, there.x, 0.02f);
  EXPECT_NEAR(meet.y, there.y, 0.02f);
  // And it is past the turn: the scout comes back towards the centre by then.
  EXPECT_GT(meet.x, e->Position().x);
}

}  // namespace
}  // namespace gametest
