/*
 * Tests the behaviour enemies share: damage and looks of pieces, reset, kill, path copying, fading
 * out and hit effects. Most tests build an enemy through the fixture, drive it by direct calls or
 * by stepping the engine, then read its pieces, its count of pool returns and the main stage's
 * lists. Health comes from the shared configuration record, which ResetEnemy reads, so a test must
 * change the record before the reset that is to use it. The last test stands apart: it loads a
 * scene with an enemy type out of range and expects a data error.
 */
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "WaveFixture.h"
#include "base/audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/data/DataError.h"
#include "game/config/ConfigAudio.h"
#include "game/config/ConfigParticles.h"
#include "game/flow/ParticlesLogic.h"
#include "game/stages/EnemyPath.h"

namespace gametest {
namespace {

using game::EnemyPath;
using game::EnemyPathType;
using game::EnemyPiece;
using game::EnemyType;
using game::StageType;
using game::StyleType;

// An enemy that records its returns to the pool.
class PiecedEnemy : public game::EnemyBase {
 public:
  // A count and not a flag, so that a second return of the same enemy shows as 2.
  int pooled = 0;
  void PoolEnemy() override {
    ++pooled;
    gameObject()->SetActive(false);
  }
};

// Never ends by itself, so a routine count of 0 later proves that something stopped it.
engine::Routine Forever() {
  while (true) co_await engine::NextFrame();
}

class EnemyBaseTest : public EnemyFixture {
 protected:
  // Health 3 is the base for the numbers below: a piece survives a hit of 2 and falls to a total
  // of 3.
  EnemyBaseTest() { config->mainParams.Record(game::EnemyType::MAIN_LIGHT).health = 3; }

  // A light enemy of two pieces at full health.
  PiecedEnemy* Light(game::StageBase* stage = nullptr) {
    auto* e = MakeEnemy<PiecedEnemy>(EnemyType::MAIN_LIGHT, 2, stage);
    e->ResetEnemy();
    return e;
  }

  // Looks only at the main stage's enemies; a prop sits in activeProps and gives false here.
  bool Listed(const game::EnemyBase* e) const {
    const auto& list = mainStage->stageData->activeEnemies;
    return std::find(list.begin(), list.end(), e) != list.end();
  }
};

// --- Damage -------------------------------------------------------------------------------

struct LookCase {
  int maxHealth;
  int damage;
  const char* expected;
};

TEST_F(EnemyBaseTest, APieceLooksHealthyAtFullDamagedAboveHalfAndVeryDamagedFromHalfDown) {
  // The look follows the health left against the maximum. 5 hit by 2 leaves 3, above half, so
  // damaged; 4 hit by 2 leaves 2, exactly half, so very damaged. In the last row nothing is left,
  // and the piece still ends on the very damaged sprite.
  const std::vector<LookCase> cases = {
      {4, 0, kHealthy},     {4, 1, kDamaged},     {4, 2, kVeryDamaged},
      {4, 3, kVeryDamaged}, {3, 1, kDamaged},     {3, 2, kVeryDamaged},
      {5, 2, kDamaged},     {2, 1, kVeryDamaged}, {1, 1, kVeryDamaged},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxHealth) + " hit by " + std::to_string(c.damage));
    PiecedEnemy* e = Light();
    // Replaces the 3 from the configuration with the maximum of this row.
    e->SetPiecesHealth(c.maxHealth);
    EnemyPiece* piece = e->pieces[0];
    EXPECT_TRUE(e->TakeDamage(c.damage, piece, nullptr));
    ASSERT_NE(piece->spriteRenderer->sprite.get(), nullptr);
    EXPECT_EQ(piece->spriteRenderer->sprite->name, c.expected);
  }
}

TEST_F(EnemyBaseTest, OverkillDestroysOnlyThePieceHitAndOnlyTheLastPieceEliminates) {
  PiecedEnemy* e = Light();
  EnemyPiece* a = e->pieces[0];
  EnemyPiece* b = e->pieces[1];

  // The surplus is lost: it does not pass to the other piece.
  EXPECT_TRUE(e->TakeDamage(10, a, nullptr));
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(b->health, 3);
  EXPECT_TRUE(e->IsStillAlive());
  EXPECT_EQ(e->pooled, 0);
  EXPECT_TRUE(Listed(e));

  // A dead piece lets the bullet pass and takes no more damage.
  const int after = a->health;
  EXPECT_FALSE(e->TakeDamage(1, a, nullptr));
  // Compared with the value read after the first hit, so the test does not fix what number an
  // overkilled piece is left with.
  EXPECT_EQ(a->health, after);
  EXPECT_FALSE(e->TakeDamage(1, nullptr, nullptr));

  // Piece b goes from 3 to 1 here and to exactly 0 with the next hit: zero already counts as
  // destroyed.
  EXPECT_TRUE(e->TakeDamage(2, b, nullptr));
  EXPECT_EQ(e->pooled, 0);
  // The last piece's fall eliminates within the same hit: off the stage and pooled.
  EXPECT_TRUE(e->TakeDamage(1, b, nullptr));
  EXPECT_FALSE(e->IsStillAlive());
  EXPECT_EQ(e->pooled, 1);
  EXPECT_FALSE(Listed(e));
}

TEST_F(EnemyBaseTest, ResetEndsRoutinesAndRestoresEveryPieceEvenSwitchedOffOnes) {
  PiecedEnemy* e = Light();
  // These two hits give the reset both cases to repair: one piece destroyed and switched off, one
  // still on with 2 of 3 left.
  e->TakeDamage(3, e->pieces[0], nullptr);
  e->TakeDamage(1, e->pieces[1], nullptr);
  e->StartRoutine(Forever());
  ASSERT_EQ(e->runningRoutineCount(), 1);

  // Changed between two resets to show that a reset reads the record again instead of going back
  // to the values of the first one.
  config->mainParams.Record(game::EnemyType::MAIN_LIGHT).health = 5;
  e->ResetEnemy();
  EXPECT_EQ(e->runningRoutineCount(), 0);
  EXPECT_EQ(e->enemyData.health, 5);
  for (EnemyPiece* piece : e->pieces) {
    EXPECT_EQ(piece->health, 5);
    EXPECT_EQ(piece->maxHealth, 5);
    EXPECT_EQ(piece->spriteRenderer->sprite->name, kHealthy);
  }
  // Which pieces are on is the pool's business, not the reset's.
  EXPECT_FALSE(e->pieces[0]->gameObject()->activeSelf());
}

TEST_F(EnemyBaseTest, KillLeavesTheRightListAndWithoutACurrentStageOnlyStopsRoutines) {
  PiecedEnemy* prop = MakeEnemy<PiecedEnemy>(EnemyType::MAIN_ROCK, 1);
  // Moves the rock from the stage's enemies to its props, so that Kill has to take it off the
  // second list.
  mainStage->RemoveEnemy(prop);
  mainStage->AddProp(prop);
  prop->ResetEnemy();
  ASSERT_TRUE(prop->enemyData.isProp);
  PiecedEnemy* enemy = Light();

  prop->Kill();
  EXPECT_TRUE(mainStage->stageData->activeProps.empty());
  EXPECT_EQ(prop->pooled, 1);
  EXPECT_TRUE(Listed(enemy));

  // With no current stage, Kill ends the routine and goes no further: the enemy stays active,
  // listed and out of the pool.
  logic->currentStage = nullptr;
  enemy->StartRoutine(Forever());
  enemy->Kill();
  EXPECT_EQ(enemy->runningRoutineCount(), 0);
  EXPECT_EQ(enemy->pooled, 0);
  EXPECT_TRUE(enemy->gameObject()->activeSelf());
  EXPECT_TRUE(Listed(enemy));
}

// --- Paths --------------------------------------------------------------------------------

struct PathCase {
  const char* name;
  EnemyPathType pathType;
  StyleType style;
  bool infinite;
  int loops;      // n of the looping point
  float waitOut;  // w of the waiting point
};

TEST_F(EnemyBaseTest, SetPathCopiesThePointsWithTheLoopCountsOfTheRun) {
  config->mainParams.enemyLoops_medium = 2;
  config->mainParams.enemyLoops_large = 3;
  // The largest int, 2147483647, has no exact float; the nearest one is 2147483648, and the waits
  // are compared for exact equality.
  const float kForever = 2147483648.0f;
  const int kMax = std::numeric_limits<int>::max();
  // The patient style doubles the configured loops, 2 to 4 and 3 to 6. Path types other than the
  // two loops get 1 in either style, and an infinite run overrides both type and style.
  const std::vector<PathCase> cases = {
      {"medium", EnemyPathType::LOOP_MEDIUM, StyleType::STANDARD, false, 2, 1.5f},
      {"large", EnemyPathType::LOOP_LARGE, StyleType::STANDARD, false, 3, 1.5f},
      {"medium patient", EnemyPathType::LOOP_MEDIUM, StyleType::PATIENT, false, 4, 1.5f},
      {"large patient", EnemyPathType::LOOP_LARGE, StyleType::PATIENT, false, 6, 1.5f},
      {"other type", EnemyPathType::LINE_VERTICAL, StyleType::STANDARD, false, 1, 1.5f},
      {"other type patient", EnemyPathType::SPOT, StyleType::PATIENT, false, 1, 1.5f},
      {"infinite", EnemyPathType::LOOP_LARGE, StyleType::STANDARD, true, kMax, kForever},
      {"infinite patient", EnemyPathType::STATIC, StyleType::PATIENT, true, kMax, kForever},
  };
  EnemyPath source;
  source.points.resize(3);
  source.points[0].p = {1.0f, 18.0f};
  source.points[1].p = {-2.0f, 9.0f};
  source.points[1].w = 1.5f;
  source.points[2].p = {0.5f, 4.0f};
  // Setting l makes this the looping point. Point 0 keeps the default of -1 and so gets no loop
  // count in the copy.
  source.points[2].l = 1;
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    source.pathType = c.pathType;
    // The style must be in place before SetPath, which works out the loop count while copying.
    match->match_style = c.style;
    PiecedEnemy* e = Light();
    e->SetPath(&source, c.infinite);
    ASSERT_NE(e->path, nullptr);
    // Stops here if points are missing, because the checks below index them directly.
    ASSERT_EQ(e->path->points.size(), 3u);
    EXPECT_EQ(e->path->points[1].p, source.points[1].p);
    EXPECT_EQ(e->path->points[2].l, 1);
    EXPECT_EQ(e->path->points[2].n, c.loops);
    EXPECT_EQ(e->path->points[0].n, 0);  // not a looping point
    EXPECT_EQ(e->path->points[1].w, c.waitOut);
    EXPECT_EQ(e->path->points[0].w, 0.0f);  // no wait stays no wait
    EXPECT_EQ(e->path->points[0].l, -1);
  }
  // The copy is the enemy's own.
  EXPECT_EQ(source.points[2].n, 0);
  EXPECT_EQ(source.points[1].w, 1.5f);
}

TEST_F(EnemyBaseTest, AnEmptyOrMissingPathIsStoredAsNone) {
  PiecedEnemy* e = Light();
  EnemyPath one;
  one.points.resize(1);
  // A real path is stored before each call that should clear it, so the null afterwards cannot
  // come from a path that was never set.
  e->SetPath(&one, false);
  ASSERT_NE(e->path, nullptr);
  EnemyPath empty;
  e->SetPath(&empty, true);
  EXPECT_EQ(e->path, nullptr);
  e->SetPath(&one, false);
  e->SetPath(nullptr, false);
  EXPECT_EQ(e->path, nullptr);
}

// --- Fading out ---------------------------------------------------------------------------

TEST_F(EnemyBaseTest, FadingOutPoolsAtOnceWithoutLivePiecesAndAfterTheFadeWithThem) {
  PiecedEnemy* bare = Light();
  // The pieces still have their full health; being switched off is enough for them not to count as
  // live.
  for (EnemyPiece* piece : bare->pieces) piece->gameObject()->SetActive(false);
  bare->TransitionPiecesOut();
  EXPECT_EQ(bare->pooled, 1);

  PiecedEnemy* whole = Light();
  whole->TransitionPiecesOut();
  EXPECT_EQ(whole->pooled, 0);
  // The two steps bracket the fade: not finished after 0.2 s, finished by 0.3 s.
  StepSeconds(0.2);
  EXPECT_EQ(whole->pooled, 0);
  StepSeconds(0.1);
  EXPECT_EQ(whole->pooled, 1);
}

TEST_F(EnemyBaseTest, APropDestroyedWhileFadingOutIsPooledOnce) {
  PiecedEnemy* prop = MakeEnemy<PiecedEnemy>(EnemyType::MAIN_ROCK, 1);
  prop->ResetEnemy();
  prop->TransitionPiecesOut();
  StepSeconds(0.1);
  // Falls in the middle of the fade, and 10 is more than the single piece has, so the prop is
  // eliminated and pooled at once.
  prop->TakeDamage(10, prop->pieces[0], nullptr);
  EXPECT_EQ(prop->pooled, 1);
  // Runs well past the moment the fade would have ended; a fade still going would pool the prop a
  // second time.
  StepSeconds(0.5);
  EXPECT_EQ(prop->pooled, 1);
}

// --- Effects ------------------------------------------------------------------------------

struct StageSoundCase {
  StageType stage;
  bool sound;
};

TEST_F(EnemyBaseTest, HitsAndDestructionsShowParticlesEverywhereButSoundOnlyOnTheMainStage) {
  engine::AudioMixer mixer{engine};
  engine::AudioClip hitClip("hit", 1, std::vector<float>(48000, 0.1f));
  engine::AudioClip destroyClip("destroy", 1, std::vector<float>(48000, 0.1f));
  auto audio = std::make_shared<game::ConfigAudio>();
  audio->enemyHit.audioClip.Set(&hitClip, "hit");
  // With no minimum gap, a sound from the case before cannot hold back the one this case expects.
  audio->enemyHit.minTimeBetween = 0.0f;
  audio->enemyDestroy.audioClip.Set(&destroyClip, "destroy");
  audio->enemyDestroy.minTimeBetween = 0.0f;
  hub->configAudio.Set(audio, "test");
  auto particles = std::make_shared<game::ConfigParticles>();
  particles->hit = catalog.prefabs().Create("test/hit");
  particles->hit->AddComponent<game::ParticleElement>();
  particles->destroy = catalog.prefabs().Create("test/destroy");
  particles->destroy->AddComponent<game::ParticleElement>();
  hub->configParticles.Set(particles, "test");
  hub->particlesLogic = scene().CreateGameObject("Particles")->AddComponent<game::ParticlesLogic>();
  base::SoundManager* sound = base::SoundManager::Instance();

  const std::vector<StageSoundCase> cases = {{StageType::MAIN, true},
                                             {StageType::DODGE, false},
                                             {StageType::MIRROR, false},
                                             {StageType::CIRCLE, false}};
  for (const StageSoundCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.stage));
    Step();  // a sound counts as started at time 0 and never plays twice at one time
    sound->StopAllSounds();
    hub->particlesLogic->particles.clear();
    // Particles of earlier cases are switched off and not removed, so the count at the end sees
    // only this case's.
    for (engine::Transform* child : hub->particlesLogic->transform()->children())
      child->gameObject()->SetActive(false);
    game::StageBase* stage = c.stage == StageType::MAIN ? mainStage : MakeFieldStage(c.stage);
    // Set along with the enemy's own stage, so that both name the stage of this case when the hits
    // land.
    logic->currentStage = stage;
    PiecedEnemy* e = Light(stage);

    e->TakeDamage(1, e->pieces[0], nullptr);
    EXPECT_EQ(sound->IsPlayingSound(&audio->enemyHit), c.sound);
    EXPECT_FALSE(sound->IsPlayingSound(&audio->enemyDestroy));
    // The first hit left 2 of 3, so this one destroys the piece. The second piece lives on, so the
    // enemy itself is not eliminated.
    e->TakeDamage(5, e->pieces[0], nullptr);
    EXPECT_EQ(sound->IsPlayingSound(&audio->enemyDestroy), c.sound);

    int shown = 0;
    for (engine::Transform* child : hub->particlesLogic->transform()->children())
      if (child->gameObject()->activeSelf()) ++shown;
    // One effect for the hit that the piece survived and one for its destruction, whatever the
    // stage.
    EXPECT_EQ(shown, 2);
  }
}

}  // namespace
}  // namespace gametest

namespace {

class EnemyTypeRangeTest : public gametest::GameFixture {};

TEST_F(EnemyTypeRangeTest, AnUnknownEnemyTypeStopsTheLoadInsteadOfMakingAnEnemyWithNoData) {
  try {
    LoadScene(
        R"({"objects": [{"name": "e", "components": [{"type": "MainEnemy", "enemyType": 99}]}]})");
    // Reached only if the load goes through, which would mean that the bad type was accepted.
    FAIL() << "loaded";
  } catch (const engine::DataError& e) {
    // The upper bound is computed from the number of types, so adding a type does not break the
    // test as long as 99 stays out of range.
    EXPECT_EQ(std::string(e.what()),
              "inline.json: /objects/0/components/0/enemyType: expected 0 to " +
                  std::to_string(game::kEnemyTypeCount - 1) + ", got 99");
  }
}

}  // namespace
