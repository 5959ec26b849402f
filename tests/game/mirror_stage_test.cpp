/*
 * Plays the mirror stage, where two ships stand at equal distances either side of the screen
 * centre, in a loaded play scene. The fixture switches to the stage; the tests then write the
 * distance, the held flags, the coins or the speed factor directly, run frames with Step or call
 * the stage's methods, and read back positions, coins and pooled objects. Most tests call Start
 * first, because holds are ignored until the stage has started. Tests that add rows to the stage
 * remove them before the next case, as all cases of a test share one stage.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "base/effects/BaseSimpleEffects2D.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/config/ConfigLevel.h"
#include "game/config/ConfigUI.h"
#include "game/enemies/EnemiesLogic.h"
#include "game/enemies/EnemyPiece.h"
#include "game/side/mirror/MirrorCoin.h"
#include "game/side/mirror/MirrorEnemy.h"
#include "game/stages/EnemyPatternList.h"

namespace gametest {
namespace {

using game::MirrorEnemy;
using game::MirrorShip;
using game::MirrorStage;

// The play scene with the mirror stage made current and started by hand: its wave routine is
// stopped, so nothing falls unless a test spawns it.
class MirrorStageTest : public LevelFixture {
 protected:
  void SetUp() override {
    // Written before StartLevel, so that the flag is already in the record when the level starts.
    SaveRecord([](game::GlobalData& g) { g.tutorialData.stageMainBarsCompleted = true; });
    StartLevel("en");
    stage = logic->mirrorStage;
    logic->SwitchStage(game::StageType::MIRROR);
    // Pinned to 1 so that a held frame moves the pair by deltaTime times expandSpeed; tests of the
    // factor set their own value afterwards.
    match().match_speedFactor = 1.0f;
  }
  void Start() {
    stage->StopAllRoutines();
    // Set by hand because held presses move the pair only once the stage has started.
    data(stage).stageStarted = true;
  }
  float Centre() const { return hub->configUI->screenWidth * 0.5f; }
  // The distance one held frame adds or takes away. It uses the current frame time and speed
  // factor, so a frame must have run before the result means anything.
  float HoldStep() {
    return engine::Time::deltaTime() * match().match_speedFactor *
           hub->configLevel->mirrorParams.expandSpeed;
  }
  // Checks the field and both ships, since a test can write distance without the ships having
  // moved yet.
  void ExpectPairAt(float distance) {
    EXPECT_NEAR(stage->distance, distance, 1e-4f);
    EXPECT_NEAR(stage->part1->transform()->position().x, Centre() - distance, 1e-4f);
    EXPECT_NEAR(stage->part2->transform()->position().x, Centre() + distance, 1e-4f);
  }
  // A row spawned by the stage and brought down to the ships' height, its panes in line.
  MirrorEnemy* RowAtShips(size_t templateIndex) {
    std::vector<game::EnemyBase*> spawned;
    stage->SpawnEnemy(stage->enemyPatterns->enemies.at(templateIndex), nullptr, false, 0, spawned);
    auto* row = static_cast<MirrorEnemy*>(spawned.at(0));
    // Registers the row with the stage, so that RemoveActiveEnemies covers it when the case ends.
    stage->AddEnemy(row);
    glm::vec3 p = row->transform()->position();
    p.y = hub->configUI->shipPositionY;
    row->transform()->SetPosition(p);
    // A spawned pane sits a random lift above its row. Clearing it brings all panes to the ships'
    // height at once, so contact doesn't depend on the draw.
    for (game::EnemyPiece* piece : row->pieces) {
      glm::vec3 local = piece->transform()->localPosition();
      local.y = 0.0f;
      piece->transform()->SetLocalPosition(local);
    }
    return row;
  }

  // The trigger world, before the scene loads, so that the ships and panes meet.
  engine::Physics2D physics{engine};
  MirrorStage* stage = nullptr;
};

// Each case sets a start distance and the held flags, runs some frames and compares the end
// distance, written in whole or half hold steps so that it follows the configured speed.
TEST_F(MirrorStageTest, HoldsMoveThePairSymmetricallyWithinItsBounds) {
  Start();
  const float minD = 0.2f, maxD = hub->configLevel->mirrorParams.maxDistance;
  // The case that spreads from 1.0 needs room above it, or the maximum would clamp its result.
  ASSERT_GT(maxD, 1.0f);
  Step(1);  // a frame, so that the frame time is known
  // Read once and used for every case, which relies on the later frames lasting as long as this
  // one.
  const float step = HoldStep();
  struct Case {
    const char* name;
    float from;
    bool left, right;
    int frames;
    float to;
  };
  // Starting half a step from a limit makes a single frame overshoot: minD + 0.5 step - step is
  // below minD and is clamped to it. With both held at the minimum, the first frame clamps to minD
  // and adds a step; each later frame takes that step off and adds it again, so four frames end at
  // minD + step. At the maximum, left takes a step off and right restores it.
  const Case cases[] = {
      {"left at the minimum stays", minD, true, false, 5, minD},
      {"right at the maximum stays", maxD, false, true, 5, maxD},
      {"right spreads a step a frame", 1.0f, false, true, 3, 1.0f + 3 * step},
      {"left draws together a step a frame", 2.0f, true, false, 3, 2.0f - 3 * step},
      {"left runs into the minimum", minD + 0.5f * step, true, false, 1, minD},
      {"right runs into the maximum", maxD - 0.5f * step, false, true, 1, maxD},
      // Left first, clamped, then right: from the minimum the pair settles one step out.
      {"both at the minimum settle a step out", minD, true, true, 4, minD + step},
      {"both at the maximum stay", maxD, true, true, 4, maxD},
      {"both in between stay", 2.0f, true, true, 4, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    stage->distance = c.from;
    stage->UpdateShipDistance();
    // Both flags are written in every case, so a hold from the case before can't carry over.
    data(stage).leftPressed = c.left;
    data(stage).rightPressed = c.right;
    Step(c.frames);
    ExpectPairAt(c.to);
  }
}

TEST_F(MirrorStageTest, TheSpeedFactorScalesTheHold) {
  Start();
  stage->distance = 1.0f;
  match().match_speedFactor = 1.5f;
  data(stage).rightPressed = true;
  Step(1);
  // HoldStep is read after the frame, so it uses the frame time that moved the pair and the factor
  // of 1.5.
  ExpectPairAt(1.0f + HoldStep());
}

// Covers two separate gates: a press before the start sets no flag, and a flag that is set anyway
// moves nothing.
TEST_F(MirrorStageTest, PressesAndHoldsBeforeTheStartDoNothing) {
  ASSERT_FALSE(stage->stageStarted());
  stage->PressRight();
  stage->PressLeft();
  EXPECT_FALSE(data(stage).rightPressed);
  data(stage).rightPressed = true;  // even a held flag left over moves nothing yet
  Step(30);
  // Guards the test itself: had the stage started within those 30 frames, the hold would be
  // allowed and the check below would prove nothing.
  ASSERT_FALSE(stage->stageStarted());
  ExpectPairAt(0.2f);
}

TEST_F(MirrorStageTest, EveryVisitStartsWithThePairTogether) {
  // 0.2 is the starting distance itself; the other two leave the pair spread, so a visit that kept
  // the old distance would fail.
  for (float lastVisit : {0.2f, 2.5f, 4.4f}) {
    SCOPED_TRACE(lastVisit);
    // Needed on every pass, because the SwitchStage at the end of the previous one began a new
    // visit.
    Start();
    stage->distance = lastVisit;
    stage->UpdateShipDistance();
    stage->EndStage();
    logic->SwitchStage(game::StageType::MIRROR);
    ExpectPairAt(0.2f);
    EXPECT_EQ(stage->maxDistance, hub->configLevel->mirrorParams.maxDistance);
  }
}

// Calls the trigger handler directly instead of running physics, so each touching ship meets
// exactly one pane and the loss can be checked to the half coin.
TEST_F(MirrorStageTest, APaneCostsEachTouchingShipHalfTheLossAndBreaks) {
  Start();
  const float loss = static_cast<float>(hub->configLevel->upgradeParams.coins_lostCoinsOtherStages);
  // With a loss of zero the cases starting from 10 coins would pass without any coin being taken.
  ASSERT_GT(loss, 0.0f);
  const float halfLoss = 0.5f * loss;
  struct Case {
    const char* name;
    float coins;
    bool part1, part2;
    float after;
  };
  // A coin loss that is odd leaves a half coin: it stays as it is.
  const Case cases[] = {
      {"the first ship", 10.0f, true, false, 10.0f - halfLoss},
      {"the second ship", 10.0f, false, true, 10.0f - halfLoss},
      {"both ships: the full loss", 10.0f, true, true, 10.0f - loss},
      {"a fraction stays", 2.5f, true, false, 2.5f - halfLoss},
      {"never below zero", 1.0f, true, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    match().ship_coins = c.coins;
    MirrorEnemy* row = RowAtShips(0);
    std::vector<game::EnemyPiece*> hit;
    for (auto [ship, touches] :
         {std::pair{stage->part1, c.part1}, std::pair{stage->part2, c.part2}}) {
      if (!touches) continue;
      // Takes the first shown pane on the ship's own side. part1 stands left of the centre and
      // part2 right of it, so when both touch they break two different panes.
      for (game::EnemyPiece* piece : row->pieces)
        if (piece->gameObject()->activeSelf()) {
          // Right below the ship, a pane from the half of the row the ship is on.
          const float shipX = ship->transform()->position().x;
          if ((piece->transform()->position().x < Centre()) == (shipX < Centre())) {
            ship->OnTriggerEnter2D(piece->GetComponent<engine::BoxCollider2D>());
            hit.push_back(piece);
            // One pane per ship: a second would charge it another half loss.
            break;
          }
        }
    }
    EXPECT_FLOAT_EQ(match().ship_coins, c.after);
    for (game::EnemyPiece* piece : hit) EXPECT_FALSE(piece->gameObject()->activeSelf());
    stage->RemoveActiveEnemies();
  }
}

// The distances are picked around the panes' extent. For wall_center, 0.2 is inside the 1.5 and
// 3.5 well outside; for wall_outer, 0.8 fits the gap and 3.0 is past 2.25. The pair is symmetric,
// so both ships are caught or both pass.
TEST_F(MirrorStageTest, ThePairPassesARowItIsSetForAndIsCaughtByOneItIsNot) {
  // Through the scene's own colliders and the physics step.
  Start();
  const float loss = static_cast<float>(hub->configLevel->upgradeParams.coins_lostCoinsOtherStages);
  struct Case {
    size_t templateIndex;  // in the mirror list: wall_center, wall_outer, ...
    float distance;
    bool caught;
  };
  // wall_center keeps its panes within 1.5 of the centre; wall_outer beyond 2.25.
  for (const Case c :
       {Case{0, 0.2f, true}, Case{0, 3.5f, false}, Case{1, 0.8f, false}, Case{1, 3.0f, true}}) {
    SCOPED_TRACE(std::to_string(c.templateIndex) + " at " + std::to_string(c.distance));
    // Enough coins that the floor at zero can't hide part of a loss.
    match().ship_coins = 100.0f;
    stage->distance = c.distance;
    // The ships move before the row is placed, so they don't cross its panes on the way.
    stage->UpdateShipDistance();
    RowAtShips(c.templateIndex);
    Step(2);
    // A bound, not an exact value: a ship's collider may overlap more than one pane, and each pane
    // costs it again.
    if (c.caught)
      EXPECT_LE(match().ship_coins, 100.0f - loss);  // at least half a loss on each ship
    else
      EXPECT_EQ(match().ship_coins, 100.0f);
    stage->RemoveActiveEnemies();
    // Frames without a row let the old contacts end, so that a pooled pane used again in the next
    // case counts as newly entered.
    Step(2);
  }
}

TEST_F(MirrorStageTest, EitherShipTakesACoin) {
  Start();
  for (MirrorShip* ship : {stage->part1, stage->part2}) {
    SCOPED_TRACE(ship->gameObject()->name);
    match().ship_coins = 4.5f;
    // Read on each pass, because the count goes on rising: the second ship starts from the total
    // the first one left.
    const float collected = match().match_coinsCollected;
    game::MirrorCoin* coin = hub->enemiesLogic->GetMirrorCoin(stage->transform());
    // The coin comes straight from the pool and not from a spawned row, so the test lists it
    // itself; taking the coin must remove it from the list again.
    data(stage).activeCoins.push_back(coin);
    coin->transform()->SetPosition(ship->transform()->position());
    Step(2);
    EXPECT_FLOAT_EQ(match().ship_coins, 5.5f);
    EXPECT_FLOAT_EQ(match().match_coinsCollected, collected + 1.0f);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_TRUE(data(stage).activeCoins.empty());
  }
}

// Only the first ship's methods are called, so any change on the second must have been passed on
// by them. The passing goes one way, as the last calls check.
TEST_F(MirrorStageTest, WhatTheRunShowsOnTheFirstShipShowsOnTheSecond) {
  MirrorShip* first = stage->part1;
  MirrorShip* second = stage->part2;
  ASSERT_EQ(stage->ship, first);
  // One point of health selects the very damaged sprite.
  match().ship_health = 1;
  first->UpdateSprite();
  EXPECT_EQ(second->spriteRenderer->sprite.name(), second->veryDamagedSprite.name());
  first->StartFlashEffect();
  EXPECT_TRUE(second->simpleEffect->onEffect);
  first->StopFlashEffect();
  EXPECT_FALSE(second->simpleEffect->onEffect);
  // The second ship's own calls stay with it.
  second->StartFlashEffect();
  EXPECT_FALSE(first->simpleEffect->onEffect);
  second->StopFlashEffect();
}

TEST_F(MirrorStageTest, ARowFallsFromAboveTheScreenAndClosesUpAtTheShips) {
  Start();
  const game::ConfigUI& ui = *hub->configUI;
  for (int value : {0, 50}) {
    SCOPED_TRACE(value);
    std::set<int> offsets;
    // The lift is random, so twenty rows are gathered: the bounds must hold for all of them, and
    // more than one distinct lift must turn up.
    for (int i = 0; i < 20; ++i) {
      std::vector<game::EnemyBase*> spawned;
      stage->SpawnEnemy(stage->enemyPatterns->enemies[0], nullptr, false, value, spawned);
      auto* row = static_cast<MirrorEnemy*>(spawned.at(0));
      ASSERT_EQ(row->transform()->position().x, ui.screenWidth * 0.5f);
      ASSERT_EQ(row->transform()->position().y, ui.screenOutsideMaxY + ui.screenMargin);
      ASSERT_EQ(row->piecesSpeed.size(), row->pieces.size());
      for (game::EnemyPiece* piece : row->pieces) {
        const float y = piece->transform()->localPosition().y;
        // Lifts are whole units, so the cast to int below loses nothing.
        ASSERT_EQ(y, std::round(y));
        offsets.insert(static_cast<int>(y));
      }
      // This row was never given to AddEnemy, so it is returned to the pool by hand.
      row->PoolEnemy();
    }
    EXPECT_GE(*offsets.begin(), 0);
    EXPECT_LE(*offsets.rbegin(), value == 0 ? 2 : 5);
    EXPECT_GT(offsets.size(), 1u);
  }
  // The lift's ends and its rounding, half to the even neighbour.
  struct Lift {
    float r1, r2;
    int value, lift;
  };
  // The expected lifts all fit 2 * r1 + 3 * r2 * value / 50, rounded. For 0.5, 0.5, 50 that is 1 +
  // 1.5 = 2.5, which goes down to 2; for 0, 0.5, 50 it is 1.5, which goes up to 2.
  for (const Lift c : {Lift{0, 0, 0, 0}, Lift{1, 1, 0, 2}, Lift{0, 0, 50, 0}, Lift{1, 1, 50, 5},
                       Lift{0.25f, 1, 0, 0}, Lift{0.75f, 0, 0, 2}, Lift{0.5f, 0.5f, 50, 2},
                       Lift{0, 0.5f, 50, 2}, Lift{0.5f, 1, 25, 2}}) {
    SCOPED_TRACE(std::to_string(c.r1) + " " + std::to_string(c.r2) + " " + std::to_string(c.value));
    EXPECT_EQ(MirrorEnemy::PieceOffset(c.r1, c.r2, c.value), c.lift);
  }

  // Whatever the speed factor, the panes line up as the row reaches the ships.
  for (float speedFactor : {1.0f, 1.6f}) {
    SCOPED_TRACE(speedFactor);
    match().match_speedFactor = speedFactor;
    std::vector<game::EnemyBase*> spawned;
    stage->SpawnEnemy(stage->enemyPatterns->enemies[1], nullptr, false, 50, spawned);
    auto* row = static_cast<MirrorEnemy*>(spawned.at(0));
    stage->AddEnemy(row);
    const float shipY = stage->ship->transform()->position().y;
    while (row->transform()->position().y > shipY + 0.5f) Step(1);
    // Exactly at the ship's height the offsets have run out together.
    const float above = row->transform()->position().y - shipY;
    // The row needs above / speed to arrive, and a pane must lose its remaining lift in that same
    // time. A pane closing at 1 on a row falling at 4 is still 0.1 up when the row is 0.4 above
    // the ships. The speed factor scales both movements and cancels out.
    for (size_t i = 0; i < row->pieces.size(); ++i) {
      if (!row->pieces[i]->gameObject()->activeSelf()) continue;
      const float left = row->pieces[i]->transform()->localPosition().y;
      EXPECT_NEAR(left, row->piecesSpeed[i] * above / row->enemyData.speed, 1e-3f);
    }
    stage->RemoveActiveEnemies();
  }
}

TEST_F(MirrorStageTest, CoinsComeWithEveryNthRowAtOneOfItsMarkers) {
  Start();
  // A reference into the level's configuration, so writing the frequency below changes what the
  // next spawn uses.
  game::MirrorParams& params = hub->configLevel->mirrorParams;
  struct Case {
    int frequency;
    std::vector<bool> coins;  // for the first rows of a visit
  };
  // A frequency of 3 gives coins to rows 0, 3 and 6. Zero gives one to the first row only, and -1
  // gives the same result as 1 for the rows tried.
  for (const Case& c :
       {Case{3, {true, false, false, true, false, false, true}}, Case{0, {true, false, false}},
        Case{1, {true, true, true}}, Case{-1, {true, true}}}) {
    SCOPED_TRACE(c.frequency);
    params.spawnCoinFrequency = c.frequency;
    stage->RemoveActiveEnemies();
    // The count decides which rows get a coin; left alone, the second case would start at 7 and
    // not at 0.
    data(stage).spawnedEnemies = 0;  // as a new visit starts
    for (size_t i = 0; i < c.coins.size(); ++i) {
      const size_t before = data(stage).activeCoins.size();
      std::vector<game::EnemyBase*> spawned;
      stage->SpawnEnemy(stage->enemyPatterns->enemies[0], nullptr, false, 0, spawned);
      // Raised after the spawn, so row i is spawned with a count of i.
      ++data(stage).spawnedEnemies;  // as the spawner counts
      auto* row = static_cast<MirrorEnemy*>(spawned.at(0));
      stage->AddEnemy(row);
      ASSERT_EQ(data(stage).activeCoins.size(), before + (c.coins[i] ? 1 : 0)) << "row " << i;
      if (!c.coins[i]) continue;
      const glm::vec3 coin = data(stage).activeCoins.back()->transform()->position();
      bool atMarker = false;
      for (engine::GameObject* marker : row->coinPositions) {
        const glm::vec3 m = marker->transform().position();
        // The coin keeps its marker's x exactly but may sit up to one unit above or below it.
        atMarker |= coin.x == m.x && std::abs(coin.y - m.y) <= 1.0f;
      }
      EXPECT_TRUE(atMarker) << "row " << i;
    }
    stage->RemoveActiveEnemies();
  }
}

TEST_F(MirrorStageTest, EveryTemplateIsTheSameRowSoOnePoolServesThemAll) {
  // The pool hands out any earlier copy and only sets which panes show and where the coin
  // markers sit: the panes' places and looks and the marker count must agree between templates.
  const std::vector<game::EnemyBase*>& templates = stage->enemyPatterns->enemies;
  // A single template would only be compared with itself.
  ASSERT_GE(templates.size(), 2u);
  const auto* first = templates[0]->GetComponent<MirrorEnemy>();
  ASSERT_NE(first, nullptr);
  for (game::EnemyBase* t : templates) {
    const auto* row = t->GetComponent<MirrorEnemy>();
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->pieces.size(), first->pieces.size());
    ASSERT_EQ(row->coinPositions.size(), first->coinPositions.size());
    int shown = 0;
    for (size_t i = 0; i < row->pieces.size(); ++i) {
      const game::EnemyPiece* a = row->pieces[i];
      const game::EnemyPiece* b = first->pieces[i];
      EXPECT_EQ(a->transform()->localPosition(), b->transform()->localPosition());
      EXPECT_EQ(a->healthySprite.name(), b->healthySprite.name());
      EXPECT_EQ(a->damagedSprite.name(), b->damagedSprite.name());
      EXPECT_EQ(a->veryDamagedSprite.name(), b->veryDamagedSprite.name());
      // Mirrored: a pane shows exactly when its partner across the centre does.
      const game::EnemyPiece* partner = row->pieces[row->pieces.size() - 1 - i];
      EXPECT_EQ(a->gameObject()->activeSelf(), partner->gameObject()->activeSelf());
      // Index 0 pairs with the last pane, 1 with the one before it, and so on. With an odd number
      // of panes the middle one is its own partner and has to sit at x 0.
      EXPECT_NEAR(a->transform()->localPosition().x, -partner->transform()->localPosition().x,
                  1e-5f);
      shown += a->gameObject()->activeSelf() ? 1 : 0;
    }
    // Each row needs at least one pane to hit and at least one gap.
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, static_cast<int>(row->pieces.size()));
  }
}

}  // namespace
}  // namespace gametest
