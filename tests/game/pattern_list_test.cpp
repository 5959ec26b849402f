/*
 * Checks how enemy pattern lists are read from JSON: the shipped lists load with omitted fields at
 * their defaults, every stage gets a copy of its own, and bad input gives an error that names its
 * place. Lists refer to enemies by prefab name, so the templates must be in the catalogue before a
 * list is loaded. MakeTemplatesOf reads the names from the same file and adds those that are
 * absent; LoadError turns a failed parse into its message.
 */
#include <string>

#include "WaveFixture.h"
#include "engine/data/DataError.h"
#include "engine/data/DataPaths.h"
#include "game/main/MainStage.h"
#include "game/stages/EnemyPatternList.h"

namespace gametest {
namespace {

using game::EnemyPatternList;

class PatternListTest : public WaveFixture {
 protected:
  // The enemy templates arrive with the enemy kinds; until then the lists' names are made
  // here, so the shipped files load exactly as the game reads them.
  void MakeTemplatesOf(const std::string& name) {
    nlohmann::json j = engine::ReadJsonFile(EnemyPatternList::PathOf(name));
    for (const auto& ref : j["enemies"]) {
      // Drops the seven characters of "prefab:", so "prefab:enemies/scout" becomes
      // "enemies/scout".
      std::string prefab = ref.get<std::string>().substr(7);
      // Several lists are prepared in one catalogue, so a name that is already there is left as it
      // is.
      if (!catalog.prefabs().Has(prefab)) Template(prefab, game::EnemyType::MAIN_SCOUT);
    }
  }

  // Input that loads gives "no error", which matches none of the expected messages, so it fails
  // the check.
  std::string LoadError(const std::string& json) {
    try {
      ParseList(json);
    } catch (const engine::DataError& e) {
      return e.what();
    }
    return "no error";
  }
};

TEST_F(PatternListTest, TheShippedListsLoadAsTheGameReadsThemWithTheDefaultsBack) {
  for (const char* name : {"main", "dodge", "mirror", "circle"}) {
    SCOPED_TRACE(name);
    MakeTemplatesOf(name);
    EnemyPatternList list;
    ASSERT_NO_THROW(EnemyPatternList::Load(EnemyPatternList::PathOf(name), list));
    EXPECT_FALSE(list.patterns.empty());
    EXPECT_LT(list.minDifficulty, list.maxDifficulty);
    for (const game::EnemyPattern& p : list.patterns) {
      EXPECT_EQ(p.filter, game::EnemyPatternFilter::LEVEL_NORMAL);
      EXPECT_EQ(p.maxIntensity, 99);  // left out of the file, back from the record's default
    }
  }
  EnemyPatternList main;
  // Needs no new templates: the loop above has already made those of every list.
  EnemyPatternList::Load(EnemyPatternList::PathOf("main"), main);
  ASSERT_FALSE(main.specialPatterns.empty());
  for (const game::EnemyPattern& p : main.specialPatterns)
    EXPECT_NE(p.filter, game::EnemyPatternFilter::LEVEL_NORMAL);  // rune, fill and lesson patterns
  EnemyPatternList dodge;
  EnemyPatternList::Load(EnemyPatternList::PathOf("dodge"), dodge);
  EXPECT_TRUE(dodge.paths.empty());
  // -1 stands for no path, the only valid value in a list without paths.
  EXPECT_EQ(dodge.patterns[0].enemyGroups[0].path, -1);
}

TEST_F(PatternListTest, EachStageReadsItsOwnCopySoOneShuffleLeavesTheOtherAlone) {
  MakeTemplatesOf("main");
  LoadScene(R"({"objects": [
    {"name": "A", "components": [{"type": "MainStage", "enemyPatterns": "main"}]},
    {"name": "B", "components": [{"type": "MainStage", "enemyPatterns": "main"}]}]})");
  auto* a = scene().Find("A")->GetComponent<game::MainStage>();
  auto* b = scene().Find("B")->GetComponent<game::MainStage>();
  ASSERT_TRUE(a->enemyPatterns && b->enemyPatterns);
  EXPECT_NE(a->enemyPatterns.get(), b->enemyPatterns.get());
  // Only the list is copied; its enemies are still the catalogue's own templates.
  EXPECT_EQ(a->enemyPatterns->enemies[0]->gameObject(), catalog.prefabs().Get("enemies/scout"));
  // The difficulties in order serve as a fingerprint of B's list, compared before and after A's
  // reset.
  std::vector<int> before;
  for (const auto& p : b->enemyPatterns->patterns) before.push_back(p.difficulty);
  a->ResetStage();
  std::vector<int> after;
  for (const auto& p : b->enemyPatterns->patterns) after.push_back(p.difficulty);
  EXPECT_EQ(before, after);
}

TEST_F(PatternListTest, ALoadErrorNamesTheFileTheJsonPathAndTheProblem) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // In the second case the first group leaves out its path and passes with the default, so the
  // error points at group 1.
  const Case cases[] = {
      {R"({"enemies": ["prefab:test/scout"], "patterns": [{"e": [{"c": 1, "e": 1}]}]})",
       "inline.json: /patterns/0/e/0/e: enemy index 1 is out of range: the list has 1 enemies"},
      {R"({"enemies": ["prefab:test/scout"],
           "specialPatterns": [{"f": 3, "e": [{"c": 1, "e": 0}, {"c": 1, "p": 0, "e": 0}]}]})",
       "inline.json: /specialPatterns/0/e/1/p: path index 0 is out of range: the list has 0 "
       "paths (-1 for none)"},
      {R"({"patterns": [{"e": [{"c": 1, "delay": 2}]}]})",
       "inline.json: /patterns/0/e/0/delay: unknown field"},
      {R"({"paths": [{"points": [{"p": [1]}]}]})",
       "inline.json: /paths/0/points/0/p: expected [x, y]"},
      {R"({"enemies": [null]})", "inline.json: /enemies/0: expected \"prefab:NAME\""},
      {R"({"enemies": ["prefab:test/nothing-here"]})", "(used at inline.json: /enemies/0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Searched for as a part of the message, since some errors carry more text around it.
    EXPECT_NE(LoadError(c.json).find(c.expected), std::string::npos) << LoadError(c.json);
  }
  // The name exists here, so the load gets past the lookup and fails on the absent enemy
  // component.
  catalog.prefabs().Create("test/plain");  // a template without an enemy component
  EXPECT_EQ(LoadError(R"({"enemies": ["prefab:test/plain"]})"),
            "inline.json: /enemies/0: template 'test/plain' is not an enemy");
}

}  // namespace
}  // namespace gametest
