/*
 * Drives a WaveStage through pattern choice, pattern counts, timed spawning, the order of a whole
 * visit and the shuffle on reset, using enemy lists written as JSON in the tests. Group and
 * Pattern build the entries, List wraps them into a document and MakeStage turns that into a
 * stage. Some tests call a choice directly. Others start a routine and step it frame by frame, so
 * their expectations depend on the number of steps taken before them. Spawns are read back from
 * the stage's calls, while stageData holds the queue, the usage counters and the coin total.
 */
#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "WaveFixture.h"
#include "engine/core/Random.h"
#include "game/stages/Utils.h"

namespace gametest {
namespace {

using game::EnemyPattern;
using game::EnemyPatternFilter;
using game::StageType;
using game::StyleType;
using nlohmann::json;

// Groups refer to these entries by position, so the order must match the Enemy enumerators below.
constexpr const char* kEnemies = R"(["prefab:test/scout", "prefab:test/light", "prefab:test/heavy",
                                     "prefab:test/rock", "prefab:test/rune"])";
enum Enemy { SCOUT = 0, LIGHT = 1, HEAVY = 2, ROCK = 3, RUNE = 4 };

// Enemy i of the group falls due at w + b * i seconds: count 3, w 1 and b 0.5 give 1.0, 1.5 and
// 2.0. The path is an index into the list's paths, and the default -1 ends up as a null path on
// the request.
json Group(int enemy, int count, float w = 0.0f, float b = 0.0f, int path = -1) {
  return {{"w", w}, {"c", count}, {"b", b}, {"p", path}, {"e", enemy}};
}

// The positional order is d, g, c, t, v, which differs from the key order in the JSON. A call
// ending in 0, 1, 2 therefore means difficulty 0, group 1, category 2.
json Pattern(EnemyPatternFilter f, std::vector<json> groups, int d = 0, int g = 0, int c = 0,
             int t = 0, int v = 0) {
  return {
      {"f", static_cast<int>(f)}, {"g", g}, {"c", c}, {"t", t}, {"d", d}, {"v", v}, {"e", groups}};
}

// Both paths are fixed: index 0 has pathType 3 and index 1 has pathType 2, and tests compare
// against them by index. The default range of 0 to 50 is what the difficulty window cases are
// worked out for.
std::string List(std::vector<json> patterns, std::vector<json> specials = {}, int minD = 0,
                 int maxD = 50) {
  json list = {
      {"minDifficulty", minD},
      {"maxDifficulty", maxD},
      {"paths", json::parse(R"([{"pathType": 3, "points": [{"p": [0, 20]}, {"p": [0, -2]}]},
                                         {"pathType": 2, "points": [{"p": [1, 12], "w": 2}]}])")},
      {"enemies", json::parse(kEnemies)},
      {"specialPatterns", specials},
      {"patterns", patterns}};
  // Returned as text because the stage is built by parsing, so the tests also go through the real
  // list parser.
  return list.dump();
}

class WavesTest : public WaveFixture {};

// --- GetEnemyPattern: the difficulty window ------------------------------------------------

struct WindowCase {
  // Becomes the test's name suffix through the generator lambda, so it must be unique within the
  // suite and hold just letters, digits and underscores.
  const char* name;
  std::vector<int> difficulties;  // one LEVEL_NORMAL pattern each, in this order
  int intensity;
  int expected;  // d of the chosen pattern, -1 for none
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WindowCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class DifficultyWindowTest : public WavesTest, public ::testing::WithParamInterface<WindowCase> {};

// minDifficulty 0, maxDifficulty 50, intensities 0 to 100: at intensity 20 the window is 8.5 to
// 10, then 7 to 8.5 at 17, and so on down while the intensity is at least 4.
TEST_P(DifficultyWindowTest, CoversTheLastThreeIntensityUnitsAndSlidesDownByThree) {
  const WindowCase& c = GetParam();
  std::vector<json> patterns;
  // Groups are numbered from 1 in list order, so the usage counter tells which pattern was taken.
  // For {8, 11, 9, 10} the 9 is in group 3, and the map must be exactly {3: 1}.
  for (size_t i = 0; i < c.difficulties.size(); ++i)
    patterns.push_back(Pattern(EnemyPatternFilter::LEVEL_NORMAL, {Group(SCOUT, 1)},
                               c.difficulties[i], static_cast<int>(i) + 1));
  // A special pattern of the same difficulty never stands in for a regular one.
  WaveStage* stage =
      MakeStage(StageType::MAIN, List(patterns, {Pattern(EnemyPatternFilter::RUNE_NORMAL_0,
                                                         {Group(RUNE, 1)}, c.expected, 99)}));
  const EnemyPattern* chosen =
      stage->GetEnemyPattern(c.intensity, EnemyPatternFilter::LEVEL_NORMAL);
  // A failed choice must leave the counters alone, or later choices would be balanced against
  // patterns that were never used.
  if (c.expected < 0) {
    EXPECT_EQ(chosen, nullptr);
    EXPECT_TRUE(stage->stageData->usedEnemyGroups.empty());
    return;
  }
  // An ASSERT, since the lines after it dereference the pointer.
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->difficulty, c.expected);
  EXPECT_EQ(stage->stageData->usedEnemyGroups, (std::map<int, int>{{chosen->group, 1}}));
}

// Difficulty is half the intensity here, so intensity 21 gives a window of 9 to 10.5, which takes
// 9 but not 8. From 20 the windows slide through 17 and 14 to 11, whose range of 4 to 5.5 finally
// takes the 4. Where two patterns fit one window, as 9 and 10 do at 20, the counters tie and the
// earlier in the list wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, DifficultyWindowTest,
    ::testing::Values(WindowCase{"OnlyNineAndTenAtTwenty", {8, 11, 9, 10}, 20, 9},
                      WindowCase{"UpperBoundIncluded", {11, 10}, 20, 10},
                      WindowCase{"LowerBoundIncluded", {8, 9}, 21, 9},
                      WindowCase{"SlidesToSeventeen", {6, 11, 8, 7}, 20, 8},
                      WindowCase{"SlidesThreeTimes", {11, 4}, 20, 4},
                      WindowCase{"NothingAtOrBelow", {11, 30}, 20, -1},
                      WindowCase{"NoSlideBelowFour", {3}, 3, -1},
                      WindowCase{"BottomWindowAtThree", {2, 1}, 3, 1},
                      WindowCase{"IntensityZeroHasNoWindow", {40}, 0, 40}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// --- GetEnemyPattern: usage balance ---------------------------------------------------------

struct BalanceCase {
  const char* name;
  std::vector<std::array<int, 3>> keys;  // g, c, t of each candidate, in list order
  // Counter values in force before the choice, by group, category and template number. A key left
  // out counts as zero.
  std::map<int, int> groups, categories, templates;
  // Index into keys, not into the stage's special patterns, which start with one extra entry.
  size_t expected;
};

void PrintTo(const BalanceCase& c, std::ostream* os) { *os << c.name; }

class UsageBalanceTest : public WavesTest, public ::testing::WithParamInterface<BalanceCase> {};

// Presets the counters, makes one choice, then checks both which pattern came back and that its
// three counters each rose by one.
TEST_P(UsageBalanceTest, TheLeastUsedWinsGroupThenCategoryThenTemplateAndTiesKeepTheEarlier) {
  const BalanceCase& c = GetParam();
  std::vector<json> specials;
  for (const auto& k : c.keys)
    specials.push_back(
        Pattern(EnemyPatternFilter::SHOOT_TUTORIAL, {Group(SCOUT, 1)}, 0, k[0], k[1], k[2]));
  // Less used, but for another filter.
  specials.insert(specials.begin(),
                  Pattern(EnemyPatternFilter::SHIELD_TUTORIAL, {Group(SCOUT, 1)}, 0, 50, 50, 50));
  WaveStage* stage = MakeStage(StageType::MAIN, List({}, specials));
  // Set after the stage is made, because the counters live in that stage's own data.
  stage->stageData->usedEnemyGroups = c.groups;
  stage->stageData->usedEnemyCategories = c.categories;
  stage->stageData->usedEnemyTemplates = c.templates;

  // Intensity 0 applies no difficulty window, so the filter and the counters alone decide.
  const EnemyPattern* chosen = stage->GetEnemyPattern(0, EnemyPatternFilter::SHOOT_TUTORIAL);
  ASSERT_NE(chosen, nullptr);
  // The entry inserted at the front has index 0, hence the shift by one. Comparing addresses also
  // shows that the choice points into the stage's own list and is not a copy.
  EXPECT_EQ(chosen, &stage->enemyPatterns->specialPatterns[c.expected + 1]);
  const auto& k = c.keys[c.expected];
  // The expected value is the preset count plus one, with a missing key as zero. In
  // GroupThenCategory the third candidate goes from group 0 to 1, category 1 to 2 and template 0
  // to 1.
  EXPECT_EQ(stage->stageData->usedEnemyGroups[k[0]],
            (c.groups.count(k[0]) ? c.groups.at(k[0]) : 0) + 1);
  EXPECT_EQ(stage->stageData->usedEnemyCategories[k[1]],
            (c.categories.count(k[1]) ? c.categories.at(k[1]) : 0) + 1);
  EXPECT_EQ(stage->stageData->usedEnemyTemplates[k[2]],
            (c.templates.count(k[2]) ? c.templates.at(k[2]) : 0) + 1);
}

// The order of comparison is strict: in the first case candidate one has the lowest category
// count, 0, yet it is already out on its group count. In TemplateLast the groups tie at 3 and the
// categories at 3, so template counts 1 and 0 decide for the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageBalanceTest,
    ::testing::Values(
        // Group counts (1, 0, 0), category counts (x, 2, 1): the third.
        BalanceCase{"GroupThenCategory",
                    {{1, 10, 0}, {2, 20, 0}, {3, 30, 0}},
                    {{1, 1}},
                    {{10, 0}, {20, 2}, {30, 1}},
                    {},
                    2},
        BalanceCase{"TemplateLast", {{1, 10, 5}, {1, 10, 6}}, {{1, 3}}, {{10, 3}}, {{5, 1}}, 1},
        BalanceCase{
            "FullTieKeepsTheEarlier", {{1, 10, 5}, {2, 20, 6}}, {{1, 1}, {2, 1}}, {}, {}, 0},
        BalanceCase{"UnknownKeysCountZero", {{1, 10, 5}, {7, 70, 8}}, {{1, 1}}, {}, {}, 1}),
    [](const ::testing::TestParamInfo<BalanceCase>& info) { return std::string(info.param.name); });

// The first pick is a full tie and takes entry 0. Group 2 is then unused, so entry 2 follows. Now
// both groups stand at 1 and category 2 is still at 0, which gives entry 1. That raises group 1 to
// 2 against 1, so entry 2 comes again.
TEST_F(WavesTest, CountersCountChoicesSoGroupsAndThenCategoriesTakeTurns) {
  WaveStage* stage =
      MakeStage(StageType::MAIN,
                List({Pattern(EnemyPatternFilter::LEVEL_NORMAL, {Group(SCOUT, 1)}, 0, 1, 1),
                      Pattern(EnemyPatternFilter::LEVEL_NORMAL, {Group(LIGHT, 1)}, 0, 1, 2),
                      Pattern(EnemyPatternFilter::LEVEL_NORMAL, {Group(HEAVY, 1)}, 0, 2, 3)}));
  const auto& list = stage->enemyPatterns->patterns;
  std::vector<const EnemyPattern*> picks;
  for (int i = 0; i < 4; ++i)
    picks.push_back(stage->GetEnemyPattern(0, EnemyPatternFilter::LEVEL_NORMAL));
  EXPECT_EQ(picks, (std::vector<const EnemyPattern*>{&list[0], &list[2], &list[1], &list[2]}));
}

// --- GetPatternCount ------------------------------------------------------------------------

struct CountCase {
  const char* name;
  StageType stage;
  int intensity;
  StyleType style;
  // The value 3 selects the rune sublevel, where the count is 100 whatever the intensity or style.
  int subLevel;
  int expected;
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class PatternCountTest : public WavesTest, public ::testing::WithParamInterface<CountCase> {};

// Main 3 to 6, dodge 5 to 7, maximum intensity 100.
TEST_P(PatternCountTest, IsAStepAtHalfTheMaximumIntensityRoundedHalfToEven) {
  const CountCase& c = GetParam();
  config->mainParams.minPatternCount = 3;
  config->mainParams.maxPatternCount = 6;
  config->dodgeParams.minPatternCount = 5;
  config->dodgeParams.maxPatternCount = 7;
  match->match_style = c.style;
  match->match_subLevel = c.subLevel;
  // The list can be empty because the count depends on the parameters, the intensity and the
  // match, not on the patterns.
  WaveStage* stage = MakeStage(c.stage, List({}));
  EXPECT_EQ(stage->GetPatternCount(c.intensity), c.expected);
}

// ONEDIMENSION multiplies the count by 1.5 before rounding. Main gives 3 * 1.5 = 4.5, rounded to
// 4, and 6 * 1.5 = 9; dodge gives 7.5, rounded to 8, and 10.5, rounded to 10. Ordinary half-up
// rounding would fail on 4.5 and 10.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternCountTest,
    ::testing::Values(
        CountCase{"HalfIsStillTheMinimum", StageType::MAIN, 50, StyleType::STANDARD, 0, 3},
        CountCase{"AboveHalfIsTheMaximum", StageType::MAIN, 51, StyleType::STANDARD, 0, 6},
        CountCase{"Zero", StageType::MAIN, 0, StyleType::STANDARD, 1, 3},
        CountCase{"BeyondTheMaximumStaysTheMaximum", StageType::MAIN, 180, StyleType::PATIENT, 2,
                  6},
        CountCase{"OneDimensionFourAndAHalfToFour", StageType::MAIN, 50, StyleType::ONEDIMENSION, 0,
                  4},
        CountCase{"OneDimensionNine", StageType::MAIN, 51, StyleType::ONEDIMENSION, 0, 9},
        CountCase{"DodgeParams", StageType::DODGE, 20, StyleType::STANDARD, 0, 5},
        CountCase{"OneDimensionSevenAndAHalfToEight", StageType::DODGE, 20, StyleType::ONEDIMENSION,
                  0, 8},
        CountCase{"OneDimensionTenAndAHalfToTen", StageType::DODGE, 90, StyleType::ONEDIMENSION, 0,
                  10},
        CountCase{"RuneSubLevel", StageType::MAIN, 20, StyleType::STANDARD, 3, 100},
        CountCase{"RuneSubLevelInOneDimension", StageType::MAIN, 90, StyleType::ONEDIMENSION, 3,
                  100}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// --- SpawnPattern ---------------------------------------------------------------------------

TEST_F(WavesTest, AGroupsEnemiesAreDueAtWPlusBTimesIAndServedAsPatternTimePasses) {
  // The light is listed last but is due first, which separates the order of queueing from the
  // order of serving. The final 4 is the pattern's v, and it must reach each request and each
  // spawn.
  WaveStage* stage = MakeStage(
      StageType::MAIN,
      List({Pattern(EnemyPatternFilter::LEVEL_NORMAL,
                    {Group(SCOUT, 3, 1.0f, 0.5f, 0), Group(HEAVY, 0, 0.0f), Group(LIGHT, 1, 0.2f)},
                    0, 0, 0, 0, 4)}));
  const game::EnemyPatternList& list = *stage->enemyPatterns;
  // The routine runs up to its first wait before this returns, so the queue can be inspected
  // without stepping a frame.
  stage->StartRoutine(stage->SpawnPattern(&list.patterns[0]));

  // Queued in group order; the empty group queues nothing.
  const auto& queue = stage->stageData->enemiesToAdd;
  ASSERT_EQ(queue.size(), 4u);
  // The scouts follow 1.0 + 0.5 * i, then comes the single light at 0.2.
  const float due[] = {1.0f, 1.5f, 2.0f, 0.2f};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(queue[i].time, due[i]);
    EXPECT_EQ(queue[i].enemyBase, list.enemies[i < 3 ? SCOUT : LIGHT]);
    EXPECT_EQ(queue[i].path, i < 3 ? &list.paths[0] : nullptr);
    EXPECT_FALSE(queue[i].infiniteLoop);
    EXPECT_FALSE(queue[i].isPersistent);
    EXPECT_EQ(queue[i].value, 4);
  }
  // The earliest request is due at 0.2, so nothing may spawn before time has passed.
  EXPECT_TRUE(stage->calls.empty());

  // Long enough to pass the last due time of 2.0.
  StepSeconds(2.2);
  ASSERT_EQ(stage->calls.size(), 4u);
  const float servedDue[] = {0.2f, 1.0f, 1.5f, 2.0f};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stage->calls[i].templateName, i == 0 ? "test/light" : "test/scout");
    // Served on the first pass at or after the due time: within one frame of it.
    EXPECT_GE(stage->calls[i].patternTime, servedDue[i]);
    // The small extra margin absorbs rounding in the time summed up over the frames.
    EXPECT_LT(stage->calls[i].patternTime, servedDue[i] + kFrame + 1e-4f);
    // The count is read before the spawn is added, so it runs from 0 to 3.
    EXPECT_EQ(stage->calls[i].spawnedBefore, static_cast<int>(i));
    EXPECT_EQ(stage->calls[i].value, 4);
  }
  EXPECT_EQ(stage->stageData->spawnedEnemies, 4);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(stage->stageData->activeEnemies.size(), 4u);
}

TEST_F(WavesTest, ARequestDueAtZeroSpawnsBeforeAnyWaitPropsFadeInSpecialEnemiesLoop) {
  // With no delay on either group, all three enemies are due at pattern time 0. The scouts take
  // path index 1 and the rock takes none.
  WaveStage* stage = MakeStage(
      StageType::MAIN, List({}, {Pattern(EnemyPatternFilter::CHARGE_TUTORIAL,
                                         {Group(SCOUT, 2, 0.0f, 0.0f, 1), Group(ROCK, 1, 0.0f)})}));
  stage->StartRoutine(stage->SpawnPattern(&stage->enemyPatterns->specialPatterns[0]));

  ASSERT_EQ(stage->calls.size(), 3u);  // no frame has passed
  for (const SpawnCall& call : stage->calls) {
    EXPECT_FLOAT_EQ(call.patternTime, 0.0f);
    EXPECT_TRUE(call.infiniteLoop);  // every special pattern's enemies follow their path for ever
  }
  EXPECT_EQ(stage->calls[0].path, &stage->enemyPatterns->paths[1]);
  EXPECT_TRUE(stage->stageData->enemiesToAdd.empty());
  // The rock is a prop: counted apart, faded in, and it does not hold the stage open.
  WaveEnemy* rock = stage->calls[2].enemy;
  // Just the two scouts; the rock is held in activeProps instead.
  EXPECT_EQ(stage->stageData->activeEnemies.size(), 2u);
  ASSERT_EQ(stage->stageData->activeProps.size(), 1u);
  EXPECT_EQ(stage->stageData->activeProps[0], rock);
  EXPECT_EQ(rock->fadedIn, 1);
  EXPECT_EQ(stage->calls[0].enemy->fadedIn, 0);
}

// --- SpawnEnemies ---------------------------------------------------------------------------

TEST_F(WavesTest, ThePatternsWaitForTheFieldToClearThenNonPersistentPropsGoThenThePause) {
  // Equal minimum and maximum make the count 2 at any intensity.
  config->dodgeParams.minPatternCount = 2;
  config->dodgeParams.maxPatternCount = 2;
  // The first pattern brings an enemy, a rock and a rune (a persistent prop by kind); the two
  // patterns alternate by group.
  WaveStage* stage = MakeStage(
      StageType::DODGE, List({Pattern(EnemyPatternFilter::LEVEL_NORMAL,
                                      {Group(SCOUT, 1), Group(ROCK, 1), Group(RUNE, 1)}, 0, 1),
                              Pattern(EnemyPatternFilter::LEVEL_NORMAL, {Group(LIGHT, 2)}, 0, 2)}));
  stage->stageData->waitForEnemiesToStartPattern = true;
  stage->stageData->waitTimeAfterEachPattern = 1.0f;
  // The flag behind done turns true when the whole visit has ended.
  auto done = StartSpawnEnemies(stage);

  Step(3);  // two picks, one a frame, then the first pattern
  ASSERT_EQ(stage->calls.size(), 3u);
  // One pattern has started, yet the coin total below already includes the second. It is summed
  // from the drawn patterns and not from what has spawned.
  EXPECT_EQ(stage->switchedPatterns, 1);
  // Coins of the whole visit: scout 1 + rock 7 + rune 9, then 2 × light 2.
  EXPECT_EQ(stage->stageData->totalCoins, 21);
  // The calls follow the group order, as all three requests are due at once.
  WaveEnemy* scout = stage->calls[0].enemy;
  WaveEnemy* rock = stage->calls[1].enemy;
  WaveEnemy* rune = stage->calls[2].enemy;

  StepSeconds(3.0);  // the scout is still there: nothing moves on
  EXPECT_EQ(stage->calls.size(), 3u);
  EXPECT_EQ(rock->fadedOut, 0);

  stage->RemoveEnemy(scout);
  // Leaves the stage a moment to notice that the field is clear. The rock must go at that point,
  // before the pause and not after it.
  StepSeconds(0.15);
  EXPECT_EQ(rock->fadedOut, 1);
  EXPECT_EQ(rune->fadedOut, 0);
  EXPECT_EQ(stage->stageData->activeProps, (std::vector<game::EnemyBase*>{rune}));
  // Together with the 0.15 this is 0.95 s since the scout left, short of the 1.0 s pause. The 0.3
  // that follows makes 1.25 s and lets the second pattern start.
  StepSeconds(0.8);
  EXPECT_EQ(stage->calls.size(), 3u);  // the pause after a pattern
  StepSeconds(0.3);
  ASSERT_EQ(stage->calls.size(), 5u);
  EXPECT_EQ(stage->switchedPatterns, 2);
  EXPECT_EQ(stage->calls[3].templateName, "test/light");

  // The last pattern is followed by the same wait, clear and pause.
  StepSeconds(2.0);
  EXPECT_FALSE(*done);
  stage->RemoveEnemy(stage->calls[3].enemy);
  stage->RemoveEnemy(stage->calls[4].enemy);
  // The pause starts once the stage has noticed the empty field, so 1.0 s after the removals is
  // still too early and 1.2 s is enough.
  StepSeconds(1.0);
  EXPECT_FALSE(*done);
  StepSeconds(0.2);
  EXPECT_TRUE(*done);
}

TEST_F(WavesTest, TheMainStageShowsItsLevelCaptionBeforeItDrawsThePatterns) {
  config->mainParams.minPatternCount = 2;
  config->mainParams.maxPatternCount = 2;
  WaveStage* stage = MakeStage(
      StageType::MAIN, List({Pattern(EnemyPatternFilter::LEVEL_NORMAL, {Group(SCOUT, 1)})}));
  StartSpawnEnemies(stage);
  Step(14);  // waitLevelTextTime is 0.5 s here
  // Choosing a pattern raises a counter, so an empty map proves that nothing has been drawn during
  // the caption.
  EXPECT_TRUE(stage->stageData->usedEnemyGroups.empty());
  Step(3);  // the caption is over, two picks a frame apart, the first pattern
  // The list has a single pattern, in the default group 0, and it is drawn for both places.
  EXPECT_EQ(stage->stageData->usedEnemyGroups[0], 2);
  EXPECT_EQ(stage->calls.size(), 1u);
}

TEST_F(WavesTest, AVisitWhoseListYieldsNoPatternSpawnsNothingAndEndsAfterItsPicks) {
  config->dodgeParams.minPatternCount = 4;
  config->dodgeParams.maxPatternCount = 4;
  config->game_intensityPerLevel = 3;  // intensity 4 at the first sublevel of level 0
  // Only a pattern far above the intensity.
  WaveStage* stage = MakeStage(
      StageType::DODGE, List({Pattern(EnemyPatternFilter::LEVEL_NORMAL, {Group(SCOUT, 1)}, 40)}));
  auto done = StartSpawnEnemies(stage);
  EXPECT_EQ(match->match_intensity, 4);  // the visit settles the intensity first
  // A pick costs a frame even when it finds nothing, so four picks end the visit on the fourth
  // step and not before.
  Step(3);
  EXPECT_FALSE(*done);
  Step(1);
  EXPECT_TRUE(*done);
  EXPECT_TRUE(stage->calls.empty());
  EXPECT_EQ(stage->switchedPatterns, 0);
  EXPECT_EQ(stage->stageData->totalCoins, 0);
}

TEST_F(WavesTest, TheStageResetShufflesBothListsAndClearsTheCounters) {
  auto* stage = scene().CreateGameObject("Stage", nullptr, false)->AddComponent<WaveStage>();
  // This reset comes before the counters and the list are filled, so the second one has something
  // to clear and shuffle.
  stage->ResetStage();
  stage->stageData->usedEnemyGroups[1] = 3;
  stage->stageData->usedEnemyCategories[1] = 3;
  stage->stageData->usedEnemyTemplates[1] = 3;
  stage->enemyPatterns.Set(
      ParseList(List({Pattern(EnemyPatternFilter::LEVEL_NORMAL, {Group(SCOUT, 1)}, 1),
                      Pattern(EnemyPatternFilter::LEVEL_NORMAL, {Group(SCOUT, 1)}, 2)},
                     {Pattern(EnemyPatternFilter::RUNE_BOSS, {Group(RUNE, 1)}, 3),
                      Pattern(EnemyPatternFilter::RUNE_FILL_BOSS, {Group(SCOUT, 1)}, 4)})),
      "inline");
  stage->ResetStage();
  // Two entries always swap.
  EXPECT_EQ(stage->enemyPatterns->patterns[0].difficulty, 2);
  // Difficulties 3 and 4 mark the original order, so a 4 in front shows that the special list was
  // shuffled as well as the regular one.
  EXPECT_EQ(stage->enemyPatterns->specialPatterns[0].difficulty, 4);
  EXPECT_TRUE(stage->stageData->usedEnemyGroups.empty());
  EXPECT_TRUE(stage->stageData->usedEnemyCategories.empty());
  EXPECT_TRUE(stage->stageData->usedEnemyTemplates.empty());
}

// --- The rune sublevel ----------------------------------------------------------------------

// One template per rune and fill filter, so the spawn says which filter was drawn: the rune
// filters 1 to 7 and 15, the fill filters 8 to 14 and 16.
class RuneFixture : public WavesTest {
 protected:
  static std::string FilterTemplate(int filter) { return "test/filter" + std::to_string(filter); }

  // Filters passed in withoutPatterns still get a template and an enemy entry, but no pattern.
  // Choosing by such a filter finds nothing, while the other filters keep their enemy indices.
  WaveStage* MakeRuneStage(std::vector<int> withoutPatterns = {}) {
    json enemies = json::array();
    json specials = json::array();
    for (int f = 1; f <= 16; ++f) {
      const bool rune = f <= 7 || f == 15;
      // Rocks stand in for the runes: a prop like the rune, but one whose kind is not
      // persistent, so only the request can make it so.
      Template(FilterTemplate(f), rune ? game::EnemyType::MAIN_ROCK : game::EnemyType::MAIN_SCOUT);
      // Added before the skip below, so that the enemy of filter f is at index f - 1 even when an
      // earlier filter has no pattern.
      enemies.push_back("prefab:" + FilterTemplate(f));
      if (std::find(withoutPatterns.begin(), withoutPatterns.end(), f) != withoutPatterns.end())
        continue;
      // The rune comes half a second into the visit's first pattern, the fill at once.
      specials.push_back(Pattern(static_cast<EnemyPatternFilter>(f),
                                 {rune ? Group(f - 1, 1, 0.5f, 0.0f, 0) : Group(f - 1, 1, 0.0f)}, 0,
                                 f));
    }
    // Built by hand rather than with List, whose enemies are fixed to the five shared templates.
    json list = {{"minDifficulty", 0},
                 {"maxDifficulty", 50},
                 {"paths", json::parse(R"([{"pathType": 0, "points": [{"p": [0, 20]}]}])")},
                 {"enemies", enemies},
                 {"specialPatterns", specials},
                 {"patterns", json::array()}};
    match->match_subLevel = 3;
    return MakeStage(StageType::MAIN, list.dump());
  }
};

struct RuneCase {
  const char* name;
  int level;
  StyleType style;
  // When false, the tutorial filters are used whatever the level.
  bool firstLevelCompleted;
  EnemyPatternFilter rune;
  EnemyPatternFilter fill;
};

void PrintTo(const RuneCase& c, std::ostream* os) { *os << c.name; }

class RuneFilterTest : public RuneFixture, public ::testing::WithParamInterface<RuneCase> {};

TEST_P(RuneFilterTest, TheRuneIsQueuedFirstAndServedWithTheFirstFillPattern) {
  const RuneCase& c = GetParam();
  match->match_level = c.level;
  match->match_style = c.style;
  match->tutorialData->firstLevelCompleted = c.firstLevelCompleted;
  WaveStage* stage = MakeRuneStage();
  auto done = StartSpawnEnemies(stage);

  // The rune request waits in the queue while the hundred fill patterns are drawn.
  const auto& queue = stage->stageData->enemiesToAdd;
  // The fill patterns queue nothing until drawing is over, so the rune stands alone here.
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].enemyBase->gameObject()->name, FilterTemplate(static_cast<int>(c.rune)));
  // The template is a rock, which is not persistent by kind, so the flag must come from the
  // request.
  EXPECT_TRUE(queue[0].isPersistent);
  // Unlike the enemies of the fill patterns, the rune does not loop, although its pattern is in
  // the special list too.
  EXPECT_FALSE(queue[0].infiniteLoop);
  EXPECT_EQ(queue[0].value, 0);
  EXPECT_FLOAT_EQ(queue[0].time, 0.5f);
  EXPECT_EQ(queue[0].path, &stage->enemyPatterns->paths[0]);

  // The hundred picks take a frame each, so the first fill spawns on step 100 and not earlier.
  Step(99);
  EXPECT_TRUE(stage->calls.empty());
  Step(1);
  ASSERT_EQ(stage->calls.size(), 1u);
  const std::string fill = FilterTemplate(static_cast<int>(c.fill));
  EXPECT_EQ(stage->calls[0].templateName, fill);
  EXPECT_TRUE(stage->calls[0].infiniteLoop);
  // Coins count the hundred fill patterns (a scout each), not the rune.
  EXPECT_EQ(stage->stageData->totalCoins, 100);

  // The bound makes a rune that never appears fail the assertion below instead of looping for
  // ever.
  for (int i = 0; i < 30 && stage->calls.size() < 2; ++i) Step(1);
  ASSERT_EQ(stage->calls.size(), 2u);
  // Refers into calls, so it is used before the later steps add another entry.
  const SpawnCall& rune = stage->calls[1];
  EXPECT_EQ(rune.templateName, FilterTemplate(static_cast<int>(c.rune)));
  EXPECT_FALSE(rune.infiniteLoop);
  EXPECT_GE(rune.patternTime, 0.5f);  // counted from the first pattern's start
  EXPECT_TRUE(rune.enemy->enemyData.isPersistent);
  EXPECT_EQ(stage->stageData->activeProps, (std::vector<game::EnemyBase*>{rune.enemy}));
  // Only once the rune is out does the second fill pattern start: the first pattern's last
  // pass, then the pause after it.
  Step(1);
  EXPECT_EQ(stage->calls.size(), 2u);
  Step(1);
  ASSERT_EQ(stage->calls.size(), 3u);
  EXPECT_EQ(stage->calls[2].templateName, fill);
  EXPECT_FALSE(*done);
}

using F = EnemyPatternFilter;
// Level 4 depends on the style: INFINITE takes the level 4 filters, while STANDARD and PATIENT
// take the boss ones. Levels 5 and 9 share the same pair, so the number stops rising at 5.
INSTANTIATE_TEST_SUITE_P(
    Levels, RuneFilterTest,
    ::testing::Values(
        RuneCase{"Level0", 0, StyleType::STANDARD, true, F::RUNE_NORMAL_0, F::RUNE_FILL_NORMAL_0},
        RuneCase{"Level1", 1, StyleType::LASER, true, F::RUNE_NORMAL_1, F::RUNE_FILL_NORMAL_1},
        RuneCase{"Level2", 2, StyleType::STANDARD, true, F::RUNE_NORMAL_2, F::RUNE_FILL_NORMAL_2},
        RuneCase{"Level3", 3, StyleType::INFINITE, true, F::RUNE_NORMAL_3, F::RUNE_FILL_NORMAL_3},
        RuneCase{"Level4Infinite", 4, StyleType::INFINITE, true, F::RUNE_NORMAL_4,
                 F::RUNE_FILL_NORMAL_4},
        RuneCase{"Level4Boss", 4, StyleType::STANDARD, true, F::RUNE_BOSS, F::RUNE_FILL_BOSS},
        RuneCase{"Level4BossPatient", 4, StyleType::PATIENT, true, F::RUNE_BOSS, F::RUNE_FILL_BOSS},
        RuneCase{"Level5", 5, StyleType::INFINITE, true, F::RUNE_NORMAL_5, F::RUNE_FILL_NORMAL_5},
        RuneCase{"Level9", 9, StyleType::INFINITE, true, F::RUNE_NORMAL_5, F::RUNE_FILL_NORMAL_5},
        RuneCase{"Tutorial", 0, StyleType::STANDARD, false, F::RUNE_TUTORIAL,
                 F::RUNE_FILL_TUTORIAL},
        RuneCase{"TutorialAnyLevel", 2, StyleType::STANDARD, false, F::RUNE_TUTORIAL,
                 F::RUNE_FILL_TUTORIAL}),
    [](const ::testing::TestParamInfo<RuneCase>& info) { return std::string(info.param.name); });

// The fill pattern for the level is still in the list, so the empty counters show that it was not
// even tried. The visit ends after one step instead of a hundred picks.
TEST_F(RuneFixture, WithoutARunePatternTheRuneSublevelDrawsNoFillAndTheVisitEnds) {
  match->match_level = 1;
  WaveStage* stage = MakeRuneStage({static_cast<int>(F::RUNE_NORMAL_1)});
  auto done = StartSpawnEnemies(stage);
  EXPECT_TRUE(stage->stageData->enemiesToAdd.empty());
  Step(1);
  EXPECT_TRUE(*done);
  EXPECT_TRUE(stage->calls.empty());
  EXPECT_EQ(stage->stageData->totalCoins, 0);
  EXPECT_TRUE(stage->stageData->usedEnemyGroups.empty());
}

// --- Utils::ShufflePatternsList -------------------------------------------------------------

std::vector<EnemyPattern> Numbered(int n) {
  // The difficulty serves as a tag for the starting position, which Order reads back after the
  // shuffle.
  std::vector<EnemyPattern> list(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) list[static_cast<size_t>(i)].difficulty = i;
  return list;
}

std::vector<int> Order(const std::vector<EnemyPattern>& list) {
  std::vector<int> order;
  for (const EnemyPattern& p : list) order.push_back(p.difficulty);
  return order;
}

TEST(ShufflePatternsList, OneEntryStaysTwoAlwaysSwapAndTheLastIndexIsNeverDrawn) {
  // The properties must hold for any draw, so they are tried over 40 seeds. Seeding on each pass
  // makes a failure repeatable.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    engine::Random::InitState(seed);
    std::vector<EnemyPattern> none;
    game::Utils::ShufflePatternsList(none);
    EXPECT_TRUE(none.empty());
    std::vector<EnemyPattern> one = Numbered(1);
    game::Utils::ShufflePatternsList(one);
    EXPECT_EQ(Order(one), (std::vector<int>{0}));
    // With two entries, 0 is the one index that can be drawn. Entry 0 swaps with itself, then
    // entry 1 swaps with entry 0, so the result is {1, 0} for each seed.
    std::vector<EnemyPattern> two = Numbered(2);
    game::Utils::ShufflePatternsList(two);
    EXPECT_EQ(Order(two), (std::vector<int>{1, 0}));
    // The last entry stays in place until its own turn swaps it with an earlier one, so it
    // never ends where it began.
    std::vector<EnemyPattern> five = Numbered(5);
    game::Utils::ShufflePatternsList(five);
    EXPECT_NE(Order(five).back(), 4);
  }
}

}  // namespace
}  // namespace gametest
