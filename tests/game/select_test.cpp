/*
 * Checks the panels where the player picks a ship or a style of play, running them on the shipped
 * balance data. SelectTest writes a saved record with the wanted experience, ship and victory,
 * starts the game from it and expects the main menu. The tests then open a panel, page and choose
 * through its methods or its buttons, and compare what it shows with the config. The effects of a
 * choice are read from the run's match data, the live global data and the stored preferences. The
 * unlock and bar rules are also checked on their own, without a scene.
 */
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "LevelFixture.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigLevel.h"
#include "game/flow/TutorialData.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/MainMenuPanel.h"
#include "game/ui/ShipPanel.h"
#include "game/ui/StylePanel.h"
#include "game/ui/TutorialPanel.h"

namespace gametest {
namespace {

using Extensions = base::BaseExtensionsUtilities;
using game::StyleType;
using game::TutorialData;

// Up, or on its way up.
bool Showing(const engine::GameObject* object) {
  // An object on its way out is still active until its transition ends, so activeSelf alone would
  // count a closing panel as up.
  return object->activeSelf() && !Extensions::IsOnTransitionOut(object);
}

// Runs the button's handlers directly, with no touch and no frame in between, so the results can
// be checked on the next line.
void Click(engine::GameObject* object) { object->GetComponent<engine::Button>()->onClick.Invoke(); }

// The shipped balance file, read before the scene exists so a saved record can be made for it.
nlohmann::json ShippedLevel() {
  return engine::ReadJsonFile(engine::DataPaths::Data("config/level.json"));
}

// Levels count from 0, so a table of n entries ends at level n - 1.
int LastExpLevel() { return static_cast<int>(ShippedLevel().at("game_expLevels").size()) - 1; }

// The experience that just reaches a level.
int ExpFor(int level) {
  const nlohmann::json levels = ShippedLevel().at("game_expLevels");
  int exp = 0;
  // Entry i is the cost of getting from level i to the next. With entries of 10 and 20, level 2
  // takes 30 and level 0 takes nothing. A level beyond the table makes at() throw.
  for (int i = 0; i < level; ++i) exp += levels.at(static_cast<size_t>(i)).get<int>();
  return exp;
}

// A player past every lesson, at the main menu, with an experience level, a ship and maybe a
// victory.
class SelectTest : public LevelFixture {
 protected:
  void StartAt(int expLevel, int selectedShip = 0, bool gameFinished = false) {
    const int exp = ExpFor(expLevel);
    // The record has to be stored before StartLevel, so that the game comes up with it as a
    // returning player's progress.
    SaveRecord([&](game::GlobalData& g) {
      TutorialData& t = g.tutorialData;
      // Goes over pointers to members to set the flags one by one. A lesson missing from this list
      // keeps its default and would count as not yet learned.
      for (bool TutorialData::*flag :
           {&TutorialData::stageMainHoldCompleted, &TutorialData::stageMainShootCompleted,
            &TutorialData::stageMainShieldCompleted, &TutorialData::stageMainBarsCompleted,
            &TutorialData::stageMainChargeCompleted, &TutorialData::stageDodgeCompleted,
            &TutorialData::stageMirrorCompleted, &TutorialData::stageCircleCompleted,
            &TutorialData::firstLevelCompleted})
        t.*flag = true;
      g.selectedShip = selectedShip;
      g.gameFinished = gameFinished;
      g.exp = exp;
    });
    StartLevel("en");
    // The game works the level out from the experience by its own code, so this also confirms that
    // ExpFor adds the table up the same way.
    ASSERT_EQ(logic->globalData->GetCurrentExpLevel(), expLevel);
    ASSERT_TRUE(Showing(ui->mainMenuPanel->gameObject()));
  }

  // Goes through the hub, so it is for use after StartAt; ShippedLevel serves the tests that need
  // a number before that.
  const game::ConfigLevel& config() { return *hub->configLevel; }
  game::ShipPanel& ships() { return *ui->shipPanel; }
  game::StylePanel& styles() { return *ui->stylePanel; }
  // Reads the record back from the preferences instead of the live object, which shows what was
  // really saved. With nothing stored it yields an empty object, and looking up a key in it with
  // at() throws.
  nlohmann::json Stored() {
    return nlohmann::json::parse(
        engine::Preferences::GetString(game::GlobalData::kPreferenceKey, "{}"));
  }
  bool MenuUp() { return Showing(ui->mainMenuPanel->gameObject()); }
};

// --- Ship panel ------------------------------------------------------------------------------

TEST_F(SelectTest, BothTemplatesReachEveryPartTheirPanelsUse) {
  StartAt(0);
  game::ShipPanel& s = ships();
  EXPECT_TRUE(s.lockedSprite);
  // The parts have different types. As plain pointers they fit into one list, and whether they are
  // null is all that is asked.
  for (const void* part :
       {static_cast<const void*>(s.visual), static_cast<const void*>(s.backImage),
        static_cast<const void*>(s.previousButton), static_cast<const void*>(s.nextButton),
        static_cast<const void*>(s.selectButton), static_cast<const void*>(s.backButton),
        static_cast<const void*>(s.statsPanel), static_cast<const void*>(s.healthStatBar),
        static_cast<const void*>(s.shieldStatBar), static_cast<const void*>(s.ammoStatBar)})
    EXPECT_NE(part, nullptr);
  game::StylePanel& y = styles();
  EXPECT_TRUE(y.lockedSprite);
  for (const void* part :
       {static_cast<const void*>(y.visual), static_cast<const void*>(y.descriptionText),
        static_cast<const void*>(y.previousButton), static_cast<const void*>(y.nextButton),
        static_cast<const void*>(y.selectButton), static_cast<const void*>(y.backButton)})
    EXPECT_NE(part, nullptr);
  // Every entry has a picture and a description to show.
  for (int entry = 0; entry < game::StylePanel::kEntryCount; ++entry) {
    // The loop includes entry 0, the tutorial, which needs a picture and a text like the others
    // although it plays as a standard run.
    EXPECT_TRUE(game::StylePanel::IconOf(entry, config().styleParams)) << entry;
    EXPECT_TRUE(game::StylePanel::DescriptionOf(entry, config().styleParams)) << entry;
  }
}

struct PagingCase {
  const char* name;
  // A negative number stands for the last ship, whose index is known only once the config has been
  // read.
  int selectedShip;
  bool previous, next;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PagingCase. Failures then show the name of the case instead of its bytes.
void PrintTo(const PagingCase& c, std::ostream* os) { *os << c.name; }

class ShipPagingTest : public SelectTest, public ::testing::WithParamInterface<PagingCase> {};

// The paging buttons show only where there is somewhere to go, and a turn past either end does
// nothing.
TEST_P(ShipPagingTest, OpensOnTheSavedShipWithOnlyTheUsefulArrows) {
  const PagingCase& c = GetParam();
  // Counted from the file, because the saved ship must be settled before StartAt brings the game's
  // own config into being.
  const int count = static_cast<int>(ShippedLevel().at("shipParams").size());
  const int ship = c.selectedShip < 0 ? count - 1 : c.selectedShip;
  StartAt(LastExpLevel(), ship);
  ui->ShowShipPanel();
  game::ShipPanel& s = ships();
  EXPECT_TRUE(Showing(s.gameObject()));
  // max is the number of ships, so the last valid index is one less.
  EXPECT_EQ(s.max, count);
  EXPECT_EQ(s.current, ship);
  EXPECT_EQ(s.previousButton->activeSelf(), c.previous);
  EXPECT_EQ(s.nextButton->activeSelf(), c.next);

  // The arrow is hidden at this end, so the method is called directly to show that it stops by
  // itself and does not rely on the missing button.
  if (!c.previous) s.Previous();
  if (!c.next) s.Next();
  EXPECT_EQ(s.current, ship);
}

// The middle case needs at least three ships in the config: with two, ship 1 would be the last one
// and have no next arrow.
INSTANTIATE_TEST_SUITE_P(Ships, ShipPagingTest,
                         ::testing::Values(PagingCase{"First", 0, false, true},
                                           PagingCase{"Middle", 1, true, true},
                                           PagingCase{"Last", -1, true, false}));

TEST_F(SelectTest, AnOpenShipShowsItsIconColourAndStartValuesAgainstTheLimits) {
  StartAt(LastExpLevel());
  ui->ShowShipPanel();
  game::ShipPanel& s = ships();
  // Gives the bar three unlike values, so that after the turn it shows which of them the panel has
  // overwritten.
  s.healthStatBar->transform().SetLocalScale({0.3f, 0.7f, 0.9f});
  Click(s.nextButton);

  const game::ShipsParams& ship = config().shipParams.at(1);
  const game::UpgradeParams& limits = config().upgradeParams;
  EXPECT_EQ(s.current, 1);
  EXPECT_EQ(s.visual->sprite.get(), ship.icon.get());
  EXPECT_EQ(s.backImage->color, ship.backColor);
  EXPECT_TRUE(s.selectButton->activeSelf());
  EXPECT_TRUE(Showing(s.statsPanel));
  EXPECT_TRUE(Extensions::IsOnTransitionIn(s.visual->gameObject()));
  // The width is the ship's start over the limit, so a start of 3 against a limit of 6 would fill
  // half the bar. The casts below keep the division from being done in whole numbers.
  const glm::vec3 health = s.healthStatBar->transform().localScale();
  EXPECT_FLOAT_EQ(
      health.x, static_cast<float>(ship.startHealth) / static_cast<float>(limits.maxHealth_limit));
  EXPECT_FLOAT_EQ(health.y, 0.7f);  // only the width follows the ship
  EXPECT_FLOAT_EQ(health.z, 0.9f);
  EXPECT_FLOAT_EQ(
      s.shieldStatBar->transform().localScale().x,
      static_cast<float>(ship.startShield) / static_cast<float>(limits.maxShield_limit));
  EXPECT_FLOAT_EQ(s.ammoStatBar->transform().localScale().x,
                  static_cast<float>(ship.startAmmo) / static_cast<float>(limits.maxAmmo_limit));
}

TEST_F(SelectTest, ALockedShipKeepsItsColourButShowsTheLockAndCannotBeChosen) {
  StartAt(0);
  // Guards the test's own premise: ship 1 has to need more than level 0, or there would be no lock
  // to look at.
  ASSERT_GT(config().shipParams.at(1).expLevelNeeded, 0);
  ui->ShowShipPanel();
  game::ShipPanel& s = ships();
  // A locked ship can be paged to and looked at; the lock stands in the way of choosing it.
  s.Next();

  EXPECT_EQ(s.backImage->color, config().shipParams.at(1).backColor);
  EXPECT_EQ(s.visual->sprite.get(), s.lockedSprite.get());
  EXPECT_FALSE(s.selectButton->activeSelf());
  EXPECT_FALSE(s.statsPanel->activeSelf());
  // In place of the stats: the level from the ship's data.
  EXPECT_EQ(s.lockedText->text,
            "Reach experience level " + std::to_string(config().shipParams.at(1).expLevelNeeded));
  EXPECT_TRUE(Showing(s.lockedText->gameObject()));

  // Called directly because the button is hidden. Select has to check the lock itself, leaving the
  // saved ship alone and the panel open.
  s.Select();
  EXPECT_EQ(logic->globalData->selectedShip, 0);
  EXPECT_TRUE(Showing(s.gameObject()));

  // Back on the first ship the stats and the select button return.
  s.Previous();
  EXPECT_TRUE(s.selectButton->activeSelf());
  EXPECT_TRUE(Showing(s.statsPanel));
  EXPECT_FALSE(s.lockedText->gameObject()->activeSelf());
  EXPECT_EQ(s.visual->sprite.get(), config().shipParams.at(0).icon.get());
}

TEST_F(SelectTest, ChoosingAShipSavesItRebuildsTheRunForItAndGoesBackToTheMenu) {
  StartAt(LastExpLevel());
  ui->ShowShipPanel();
  game::ShipPanel& s = ships();
  Click(s.nextButton);
  Click(s.nextButton);
  // Holding the old run keeps it alive, so the new one cannot be given the same address and the
  // comparison of pointers below is reliable.
  const std::shared_ptr<game::MatchData> before = logic->matchData;
  Click(s.selectButton);

  const game::ShipsParams& ship = config().shipParams.at(2);
  EXPECT_EQ(logic->globalData->selectedShip, 2);
  // Checked in the stored record as well as in the live data, since a choice that was never saved
  // would be lost at the next start.
  EXPECT_EQ(Stored().at("selectedShip"), 2);
  ASSERT_NE(logic->matchData, before);
  // The new run starts from the chosen ship: its start values become the upgrade maxima, and
  // health begins full.
  EXPECT_EQ(match().upgrade_maxHealth, ship.startHealth);
  EXPECT_EQ(match().upgrade_maxShield, ship.startShield);
  EXPECT_EQ(match().upgrade_maxAmmo, ship.startAmmo);
  EXPECT_EQ(match().ship_health, ship.startHealth);
  EXPECT_TRUE(MenuUp());
  EXPECT_FALSE(Showing(s.gameObject()));

  // The next opening starts on the chosen ship.
  ui->ShowShipPanel();
  EXPECT_EQ(s.current, 2);
}

// Paging moves only the panel's own index. Leaving by the back button drops it, so the saved ship
// stays 1, the run keeps its style and the stage stays waiting.
TEST_F(SelectTest, BackLeavesBothPanelsForTheMenuWithoutChangingAnything) {
  StartAt(LastExpLevel(), 1);
  ui->ShowShipPanel();
  ships().Next();
  Click(ships().backButton);
  EXPECT_TRUE(MenuUp());
  EXPECT_EQ(logic->globalData->selectedShip, 1);

  ui->ShowStylePanel();
  styles().Next();
  Click(styles().backButton);
  EXPECT_TRUE(MenuUp());
  EXPECT_EQ(match().match_style, StyleType::STANDARD);
  EXPECT_FALSE(data(logic->mainStage).stageStarted);
}

// Both rules are static functions and need no scene. Ship 0 is open even with a demand of level 9
// at level 0, while the others open on reaching the level itself, so 8 is too low and 9 is enough.
TEST(ShipRulesTest, TheFirstShipIsAlwaysFreeAndABarNeverLeavesItsFrame) {
  game::ShipsParams demanding;
  demanding.expLevelNeeded = 9;
  EXPECT_TRUE(game::ShipPanel::IsUnlocked(0, demanding, 0));
  EXPECT_FALSE(game::ShipPanel::IsUnlocked(1, demanding, 8));
  EXPECT_TRUE(game::ShipPanel::IsUnlocked(1, demanding, 9));

  EXPECT_FLOAT_EQ(game::ShipPanel::StatScale(3, 6), 0.5f);
  // 9 over 6 would be 1.5 and push the bar out of its frame, so the scale is capped at 1.
  EXPECT_FLOAT_EQ(game::ShipPanel::StatScale(9, 6), 1.0f);  // a start past the limit
  EXPECT_FLOAT_EQ(game::ShipPanel::StatScale(3, 0), 1.0f);  // no limit: no division by zero
}

// --- Style panel -----------------------------------------------------------------------------

struct OpeningCase {
  // The style of the last run, which the panel reads from the match data when it opens.
  StyleType last;
  int entry;
};

class StyleOpeningTest : public SelectTest, public ::testing::WithParamInterface<OpeningCase> {};

// The panel opens on the style of the last run, and never on the tutorial.
TEST_P(StyleOpeningTest, OpensOnTheLastPlayedStyle) {
  // The last level and a victory open each entry in the table, so locks play no part here.
  StartAt(LastExpLevel(), 0, true);
  match().match_style = GetParam().last;
  ui->ShowStylePanel();
  EXPECT_TRUE(Showing(styles().gameObject()));
  EXPECT_EQ(styles().current, GetParam().entry);
  // Six entries: the tutorial at index 0 and the five styles listed below.
  EXPECT_EQ(styles().max, 6);
}

// Entry 0 is missing from the right-hand column because no style leads to it. The tutorial runs as
// STANDARD, so after it the panel opens on entry 1.
INSTANTIATE_TEST_SUITE_P(Styles, StyleOpeningTest,
                         ::testing::Values(OpeningCase{StyleType::STANDARD, 1},
                                           OpeningCase{StyleType::LASER, 2},
                                           OpeningCase{StyleType::ONEDIMENSION, 3},
                                           OpeningCase{StyleType::PATIENT, 4},
                                           OpeningCase{StyleType::INFINITE, 5}));

struct UnlockCase {
  const char* name;
  int entry;
  int expLevel;  // -1: the last level there is
  bool gameFinished;
  bool open;
  const char* lockedText;  // what a locked entry says in place of its description
};
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

class StyleUnlockTest : public SelectTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(StyleUnlockTest, LockedEntriesShowTheLockWhatUnlocksThemAndNoPlayButton) {
  const UnlockCase& c = GetParam();
  // A negative level is replaced by the last one, which shows that no amount of experience opens
  // the infinite style without a victory.
  StartAt(c.expLevel < 0 ? LastExpLevel() : c.expLevel, 0, c.gameFinished);
  ui->ShowStylePanel();
  game::StylePanel& y = styles();
  while (y.current < c.entry) y.Next();
  while (y.current > c.entry) y.Previous();
  // The panel opens on the style of the run, so the loops above page to the entry from whichever
  // side it lies.
  ASSERT_EQ(y.current, c.entry);

  const game::StyleParams& p = config().styleParams;
  // A locked entry can still be reached and read. It merely has no button to play it, and the lock
  // and the text on what opens it take the place of its picture and description.
  EXPECT_EQ(y.selectButton->activeSelf(), c.open);
  if (c.open) {
    EXPECT_EQ(y.visual->sprite.get(), game::StylePanel::IconOf(c.entry, p).get());
    EXPECT_EQ(y.descriptionText->text, game::StylePanel::DescriptionOf(c.entry, p)->en);
    EXPECT_FALSE(y.descriptionText->text.empty());
  } else {
    EXPECT_EQ(y.visual->sprite.get(), y.lockedSprite.get());
    EXPECT_EQ(y.descriptionText->text, c.lockedText);
  }
  // Picture and text come in anew on a page turn, whether the entry is open or locked.
  EXPECT_TRUE(Extensions::IsOnTransitionIn(y.visual->gameObject()));
  EXPECT_TRUE(Extensions::IsOnTransitionIn(y.descriptionText->gameObject()));
}

// The shipped unlock levels: laser 1, one dimension 3, patient 5.
INSTANTIATE_TEST_SUITE_P(
    Entries, StyleUnlockTest,
    ::testing::Values(
        UnlockCase{"TutorialAlwaysOpen", 0, 0, false, true, ""},
        UnlockCase{"StandardAlwaysOpen", 1, 0, false, true, ""},
        UnlockCase{"LaserBelowItsLevel", 2, 0, false, false, "Reach experience level 1"},
        UnlockCase{"LaserAtItsLevel", 2, 1, false, true, ""},
        UnlockCase{"OneDimensionBelowItsLevel", 3, 2, false, false, "Reach experience level 3"},
        UnlockCase{"OneDimensionAtItsLevel", 3, 3, false, true, ""},
        UnlockCase{"PatientBelowItsLevel", 4, 4, false, false, "Reach experience level 5"},
        UnlockCase{"PatientAtItsLevel", 4, 5, false, true, ""},
        UnlockCase{"InfiniteNeedsAVictoryNotExperience", 5, -1, false, false,
                   "Win the game once to unlock"},
        UnlockCase{"InfiniteOpenAfterAVictory", 5, 0, true, true, ""}));

TEST_F(SelectTest, StylePagingStopsAtBothEnds) {
  StartAt(0);
  match().match_style = StyleType::STANDARD;
  ui->ShowStylePanel();
  game::StylePanel& y = styles();
  // The standard style is entry 1, so one step back reaches the first entry, where the arrow
  // disappears.
  Click(y.previousButton);
  EXPECT_EQ(y.current, 0);
  EXPECT_FALSE(y.previousButton->activeSelf());
  y.Previous();
  EXPECT_EQ(y.current, 0);
  // Five turns lead from entry 0 to entry 5. The other three go past the end and must change
  // nothing.
  for (int i = 0; i < 8; ++i) y.Next();
  EXPECT_EQ(y.current, 5);
  EXPECT_FALSE(y.nextButton->activeSelf());
  EXPECT_TRUE(y.previousButton->activeSelf());
}

TEST_F(SelectTest, TheDescriptionFollowsTheLanguage) {
  StartAt(0);
  // The language is changed before the panel opens, and the text is picked for the current
  // language on opening.
  logic->globalData->ChangeLanguage(game::TextLanguage::JA);
  ui->ShowStylePanel();
  EXPECT_EQ(styles().descriptionText->text, config().styleParams.standard_description->ja);
}

TEST_F(SelectTest, PlayStartsAWaitingRunInTheStyleOnShow) {
  StartAt(LastExpLevel(), 0, true);
  ASSERT_FALSE(data(logic->mainStage).stageStarted);
  // Kept to compare by identity: after the choice the run must still hold this same lesson record,
  // not a copy.
  const std::shared_ptr<TutorialData> progress = match().tutorialData;
  ui->ShowStylePanel();
  game::StylePanel& y = styles();
  while (y.current < 4) Click(y.nextButton);
  // Entry 4 is the patient style. The choice sets it on the run, swaps the panel for the HUD and
  // starts the waiting stage, all within the click.
  Click(y.selectButton);

  EXPECT_EQ(match().match_style, StyleType::PATIENT);
  EXPECT_EQ(match().tutorialData, progress);  // a real style keeps the run's lessons as they are
  EXPECT_FALSE(Showing(y.gameObject()));
  EXPECT_TRUE(Showing(ui->hudPanel->gameObject()));
  EXPECT_FALSE(MenuUp());
  EXPECT_TRUE(data(logic->mainStage).stageStarted);

  // After that run the panel opens on the same style.
  ui->ShowStylePanel();
  // The style is remembered in the match data, which is where the panel looks when it opens.
  EXPECT_EQ(y.current, 4);
}

TEST_F(SelectTest, PlayOnALockedEntryDoesNothing) {
  StartAt(0);
  ui->ShowStylePanel();
  game::StylePanel& y = styles();
  y.Next();  // laser, locked at level 0
  ASSERT_FALSE(y.selectButton->activeSelf());
  // The button is hidden, so this goes straight to the method, whose own check has to keep the
  // style, the panel and the waiting stage as they are.
  y.Select();
  EXPECT_EQ(match().match_style, StyleType::STANDARD);
  EXPECT_TRUE(Showing(y.gameObject()));
  EXPECT_FALSE(data(logic->mainStage).stageStarted);
}

// The tutorial entry is a standard run on a fresh lesson record: the lessons play again while
// the saved flags stay set.
TEST_F(SelectTest, TheTutorialEntryReplaysEveryLessonAndLeavesTheSavedFlags) {
  // Set before StartAt, as the level starts there, and needed because this test lets the stage run
  // on for 70 steps.
  emptyField = true;
  StartAt(2);
  // A style other than the expected one, so that STANDARD afterwards can come only from the choice
  // and is not left over.
  match().match_style = StyleType::LASER;
  ui->ShowStylePanel();
  game::StylePanel& y = styles();
  while (y.current > 0) y.Previous();
  y.Select();

  EXPECT_EQ(match().match_style, StyleType::STANDARD);
  // Taken after Select, which gives the run another lesson record; a reference from before would
  // look at the old one.
  const TutorialData& run = *match().tutorialData;
  EXPECT_FALSE(run.stageMainHoldCompleted);
  EXPECT_FALSE(run.stageMainBarsCompleted);
  EXPECT_FALSE(run.firstLevelCompleted);
  // The run needs a record of its own. If it shared the saved one, clearing the lessons for the
  // replay would wipe the player's progress.
  EXPECT_NE(match().tutorialData.get(), &logic->globalData->tutorialData);

  Step(70);  // the stage's start wait, then its first lesson
  EXPECT_TRUE(Showing(ui->tutorialPanel->stageMainHoldPanel));
  // Checked once a lesson is on screen, so that starting the replay is also shown to leave the
  // saved flags set, both in the live data and in the preferences.
  EXPECT_TRUE(logic->globalData->tutorialData.stageMainHoldCompleted);
  EXPECT_TRUE(logic->globalData->tutorialData.firstLevelCompleted);
  EXPECT_TRUE(Stored().at("tutorialData").at("stageMainHoldCompleted").get<bool>());
}

}  // namespace
}  // namespace gametest
