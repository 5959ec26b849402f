// The rune choice at the start of a level and the shop between sublevels.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "base/effects/BaseCounterLabelUI.h"
#include "base/extensions/BaseExtensionsUtilities.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/ConfigAudio.h"
#include "game/flow/TutorialData.h"
#include "game/ui/HUDPanel.h"
#include "game/ui/RunePanel.h"
#include "game/ui/ShopPanel.h"

namespace gametest {
namespace {

using game::RunePanel;
using game::StyleType;
using Extensions = base::BaseExtensionsUtilities;

// A run under way on the real play scene: the tutorial done, ship 0 (3 health, 3 shield, 3 ammo
// at the start), the main stage current but holding back its waves and nothing on the field.
class RuneShopTest : public LevelFixture {
 protected:
  // Gives each test the same start. Lessons and emptyField are set before StartLevel; Init then
  // begins the run, and after two steps the main stage has to be the current one, or the test ends
  // here.
  void SetUp() override {
    SaveMainLessonsDone();
    emptyField = true;
    StartLevel("en");
    logic->Init(true, false);
    Step(2);
    stage = logic->mainStage;
    ASSERT_EQ(logic->currentStage, stage);
    // Stopping the routines and clearing stageStarted leaves the stage waiting, so a later true in
    // that flag shows that the rune panel, the shop or the code opening them started the level.
    stage->StopAllRoutines();
    data(stage).stageStarted = false;
    // The case tables below count from 3 health, 3 shield and 3 ammo. A change to ship 0 in the
    // config fails here instead of turning up as odd numbers in the tables.
    const game::ShipsParams& ship = hub->configLevel->shipParams.at(0);
    ASSERT_EQ(ship.startHealth, 3);
    ASSERT_EQ(ship.startShield, 3);
    ASSERT_EQ(ship.startAmmo, 3);
  }

  RunePanel& runes() { return *ui->runePanel; }
  game::ShopPanel& shop() { return *ui->shopPanel; }
  const game::ConfigAudio& audio() const { return *hub->configAudio; }
  const game::UpgradeParams& upgrades() const { return hub->configLevel->upgradeParams; }
  // A sound element refuses to play again for a moment after it played.
  static bool Played(const base::BaseAudioElement& sound) { return !sound.CanPlay(); }
  // Lets every sound element's pause after playing run out.
  void QuietDown() { Step(10); }

  // Overwrites the balance outright, so it can also lower it to 0. GainCoins is used instead where
  // the run's collected total matters.
  void SetCoins(float coins) { match().ship_coins = coins; }
  // The seven runes that ask nothing but not being owned.
  void TakePlainRunes() {
    // Leaves out 5, 6 and 9, which have conditions on the run. RuneFlag points into the match
    // data, so this marks the runes as owned without applying the effects that Select would.
    for (int rune : {0, 1, 2, 3, 4, 7, 8}) *RunePanel::RuneFlag(match(), rune) = true;
  }

  // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the rectangle,
  // whichever way it is turned.
  static glm::vec2 CentreOf(engine::GameObject* object) {
    glm::vec3 corners[4];
    object->GetComponent<engine::RectTransform>()->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
  }
  // A finger down and up on an object, one frame each.
  void Tap(engine::GameObject* object) {
    const glm::vec2 at = CentreOf(object);
    // Each phase gets a frame of its own, so a press and its release never fall into the same
    // step.
    for (engine::TouchPhase phase : {engine::TouchPhase::Began, engine::TouchPhase::Ended}) {
      // The lambda is held by the engine and may be asked more than once. The shared flag lets it
      // deliver its phase a single time, and a fresh flag is made for the second phase.
      auto sent = std::make_shared<bool>(false);
      engine.SetInputFeed([sent, phase, at](engine::InputState& in) {
        if (*sent) return;
        in.TouchEvent(0, phase, at);
        *sent = true;
      });
      Step(1);
    }
    // Without this the used-up feed would stay installed for the steps that follow.
    engine.SetInputFeed(nullptr);
  }

  // Takes the base fixture's engine, so it is built after that engine and destroyed before it.
  engine::EventSystem events{engine};
  // Null until SetUp has started the level, so nothing may use it earlier.
  game::MainStage* stage = nullptr;
};

// --- Which runes may be offered ---------------------------------------------------------------

TEST(RuneEligibility, EachRuneAsksItsOwnConditions) {
  // IsEligible is static and works on plain data, so these rules are checked without a scene. The
  // ship supplies the start values that the conditions of runes 6 and 9 compare with.
  game::ShipsParams ship;
  ship.startHealth = 3;
  ship.startShield = 3;
  ship.startAmmo = 3;
  struct Case {
    const char* name;
    int rune;
    // Applied on top of the base run, so each row states just its difference from it.
    std::function<void(game::MatchData&)> change;
    bool eligible;
    // Passes null in place of the ship. The max health rune has no start value to compare with
    // then and is refused.
    bool noShip = false;
  };
  // The base run: 2 of 3 health, no rune, nothing bought.
  const std::vector<Case> cases = {
      {"plain rune free", 3, [](game::MatchData&) {}, true},
      {"plain rune owned", 3, [](game::MatchData& m) { m.rune_enemiesExplode = true; }, false},
      {"plain rune in infinite", 8, [](game::MatchData& m) { m.match_style = StyleType::INFINITE; },
       true},
      {"heal at one health", 5, [](game::MatchData& m) { m.ship_health = 1; }, true},
      {"heal at two health", 5, [](game::MatchData&) {}, false},
      {"heal owned", 5,
       [](game::MatchData& m) {
         m.ship_health = 1;
         m.rune_heal = true;
       },
       false},
      {"heal in infinite", 5,
       [](game::MatchData& m) {
         m.ship_health = 1;
         m.match_style = StyleType::INFINITE;
       },
       false},
      {"max health at the ship's start", 6, [](game::MatchData&) {}, true},
      {"max health once grown", 6, [](game::MatchData& m) { m.ship_maxHealth = 4; }, false},
      {"max health owned", 6, [](game::MatchData& m) { m.rune_maxHealth = true; }, false},
      {"max health in infinite", 6, [](game::MatchData& m) { m.match_style = StyleType::INFINITE; },
       false},
      {"max health for an unknown ship", 6, [](game::MatchData&) {}, false, true},
      {"ammo and shield at the ship's start", 9, [](game::MatchData&) {}, true},
      {"ammo and shield in infinite", 9,
       [](game::MatchData& m) { m.match_style = StyleType::INFINITE; }, true},
      {"ammo and shield after a shield piece", 9,
       [](game::MatchData& m) { m.upgrade_maxShield = 4; }, false},
      {"ammo and shield after an ammo piece", 9, [](game::MatchData& m) { m.upgrade_maxAmmo = 4; },
       false},
      {"ammo and shield owned", 9, [](game::MatchData& m) { m.rune_maxAmmoShield = true; }, false},
      {"no such rune", 10, [](game::MatchData&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per case keeps one row's flags and maxima out of the next.
    game::MatchData m;
    m.ship_health = 2;
    // All four maxima begin at the ship's start of 3. The "once grown" row raises ship_maxHealth
    // alone to 4, which is enough to rule out rune 6.
    m.ship_maxHealth = m.upgrade_maxHealth = 3;
    m.upgrade_maxShield = m.upgrade_maxAmmo = 3;
    c.change(m);
    EXPECT_EQ(RunePanel::IsEligible(c.rune, m, c.noShip ? nullptr : &ship), c.eligible);
  }
}

TEST(RuneEligibility, ValuesMapOntoTheTenRunesByTenths) {
  // The value is scaled by ten and cut down: 0.65 gives 6.5 and so rune 6. Apart from 0 the
  // samples keep off the exact tenths, where float rounding could decide, and 0.9999 shows that
  // the top tenth stays at 9.
  const std::pair<float, int> cases[] = {{0.0f, 0},  {0.05f, 0}, {0.15f, 1},  {0.55f, 5},
                                         {0.65f, 6}, {0.95f, 9}, {0.9999f, 9}};
  for (auto [v, rune] : cases) EXPECT_EQ(RunePanel::RuneFromValue(v), rune) << v;
}

// --- Opening the rune panel -------------------------------------------------------------------

TEST_F(RuneShopTest, EveryOpeningOffersThreeDifferentEligibleRunesAndAllEligibleOnesComeUp) {
  match().rune_doubleHit = true;
  match().rune_spawnBullets = true;
  match().ship_health = 1;        // the heal is on offer
  match().upgrade_maxShield = 4;  // but not the ammo and shield rune
  // Missing are the two runes owned above, 1 and 7, and rune 9, which a shield maximum of 4 rules
  // out. Rune 6 stays in because the health maximum is still the ship's start.
  const std::set<int> eligible = {0, 2, 3, 4, 5, 6, 8};
  std::set<int> seen;
  // The draw is random, so the number of openings has to make a miss practically impossible. If
  // three of seven are drawn evenly, a given rune is left out of one opening with chance 4/7, and
  // of all sixty with about 3 in 10^15.
  for (int opening = 0; opening < 60; ++opening) {
    SCOPED_TRACE(opening);
    // Showing again without closing draws a new offer and goes back to the first page, which the
    // check on current confirms.
    runes().Show(true);
    ASSERT_EQ(runes().runes.size(), 3u);
    // The set drops duplicates, so a size of 3 proves that the three runes differ.
    const std::set<int> offer(runes().runes.begin(), runes().runes.end());
    EXPECT_EQ(offer.size(), 3u);
    for (int rune : offer) EXPECT_TRUE(eligible.count(rune)) << rune;
    seen.insert(offer.begin(), offer.end());
    EXPECT_EQ(runes().current, 0);
  }
  // Equality works both ways: each eligible rune has come up at least once, and no other rune has.
  EXPECT_EQ(seen, eligible);
  EXPECT_FALSE(data(stage).stageStarted);
}

// The first page is index 0. Its rune is read from the panel because the draw is random, and the
// icon and English text are then looked up for that rune.
TEST_F(RuneShopTest, OpeningShowsTheFirstPageWithOnlyTheWayForward) {
  runes().Show(true);
  Step(15);
  ASSERT_TRUE(runes().IsShown());
  const int first = runes().runes.at(0);
  const game::RuneParams& params = hub->configLevel->runeParams;
  // Compares the pointers, so it has to be the very sprite of the config and not one that looks
  // like it.
  EXPECT_EQ(runes().visual->sprite.get(), RunePanel::RuneIcon(params, first)->get());
  EXPECT_EQ(runes().descriptionText->text, (*RunePanel::RuneDescription(params, first))->en);
  EXPECT_FALSE(runes().previousButton->activeSelf());
  EXPECT_TRUE(runes().nextButton->activeSelf());
  EXPECT_TRUE(runes().selectButton->activeSelf());
  EXPECT_FALSE(data(stage).stageStarted);
}

// Three eligible runes are the least the panel opens with. Below that EnoughRunes is false, and
// ShowRunePanel starts the level at once, so the player is not left waiting for a choice.
TEST_F(RuneShopTest, WithFewerThanThreeRunesToOfferTheLevelStartsWithoutAChoice) {
  struct Case {
    const char* name;
    int health;
    bool boughtHealth, boughtShield;
    bool opens;
  };
  // With the seven plain runes taken, only the heal, the max health and the ammo and shield
  // runes are left, each behind its own condition.
  const Case cases[] = {
      {"none left", 2, true, true, false},
      {"only the heal", 1, true, true, false},
      {"heal and max health", 1, false, true, false},
      {"all three", 1, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case before this one may have started the level, so the screen is brought back and
    // stageStarted cleared before the next request.
    ui->ShowLevel();
    Step(15);
    data(stage).stageStarted = false;
    TakePlainRunes();
    match().ship_health = c.health;
    // A maximum of 4 stands for a bought piece and 3 for the ship's start, which decides whether
    // runes 6 and 9 are still on offer.
    match().upgrade_maxHealth = c.boughtHealth ? 4 : 3;
    match().upgrade_maxShield = c.boughtShield ? 4 : 3;
    // Carries the upgrade maxima over to the ship's own values. Rune 6 goes by ship_maxHealth,
    // which the lines above do not touch, so without this call a bought health piece would not
    // rule it out.
    logic->UpdateShipData();

    EXPECT_EQ(runes().EnoughRunes(), c.opens);
    ui->ShowRunePanel();
    Step(15);
    EXPECT_EQ(runes().IsShown(), c.opens);
    // Exactly one of the two must happen: the panel is open, or the level has started.
    EXPECT_EQ(data(stage).stageStarted, !c.opens);
    if (c.opens) {
      // The draw order is random, so a sorted copy is compared. With just three runes eligible the
      // offer has to be all of them.
      std::vector<int> offer = runes().runes;
      std::sort(offer.begin(), offer.end());
      EXPECT_EQ(offer, (std::vector<int>{5, 6, 9}));
    }
  }
}

// --- Paging and taking ------------------------------------------------------------------------

TEST_F(RuneShopTest, PagingStopsAtBothEndsAndEachTurnShowsItsRune) {
  runes().Show(true);
  Step(15);
  const game::RuneParams& params = hub->configLevel->runeParams;
  struct Turn {
    bool next;
    int current;
    bool moved;
  };
  // The turns form one walk, each starting on the page where the one before ended: 0, 0, 1, 2, 2,
  // 1, 0. Reordering the rows would break the expected pages.
  const Turn turns[] = {{false, 0, false}, {true, 1, true},  {true, 2, true},
                        {true, 2, false},  {false, 1, true}, {false, 0, true}};
  for (const Turn& t : turns) {
    SCOPED_TRACE(::testing::Message() << (t.next ? "next to " : "previous to ") << t.current);
    // Played reads a sound that is still pausing as just played, so the press of the previous turn
    // has to run out first.
    QuietDown();
    if (t.next)
      runes().Next();
    else
      runes().Previous();
    EXPECT_EQ(runes().current, t.current);
    // A turn refused at either end makes no sound.
    EXPECT_EQ(Played(audio().buttonPress), t.moved);
    EXPECT_EQ(runes().previousButton->activeSelf(), t.current > 0);
    EXPECT_EQ(runes().nextButton->activeSelf(), t.current < 2);
    const int rune = runes().runes.at(static_cast<size_t>(t.current));
    EXPECT_EQ(runes().visual->sprite.get(), RunePanel::RuneIcon(params, rune)->get());
    if (t.moved) {
      EXPECT_TRUE(Extensions::IsOnTransitionIn(runes().visual->gameObject()));
    }
  }
}

// Walks through the kinds of effect from 1 of 3 health. Runes 0 and 4 change none of the listed
// values, 5 heals to 3, 6 adds a point to both health and its maximum (2 of 4), and 9 raises the
// shield and ammo maxima to 4.
TEST_F(RuneShopTest, TakingARuneSetsItsFlagAppliesItsEffectAndStartsTheLevel) {
  struct Case {
    int rune;
    int health, maxHealth, shield, ammo;  // after taking it
    // One of the two plays in each case: the runes that give health, 5 and 6, use the heal sound
    // in place of the select sound.
    bool selectSound, healSound;
  };
  // The run takes each rune at 1 of 3 health.
  const Case cases[] = {
      {0, 1, 3, 3, 3, true, false}, {4, 1, 3, 3, 3, true, false}, {5, 3, 3, 3, 3, false, true},
      {6, 2, 4, 3, 3, false, true}, {9, 1, 3, 4, 4, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rune);
    // Starts the run afresh, so flags and maxima gained from the previous rune do not add up.
    logic->InitMatchData();
    match().ship_health = 1;
    QuietDown();
    data(stage).stageStarted = false;
    runes().Show(true);
    Step(15);
    // Show has drawn at random, so the rune of the case is written onto the page on show. Select
    // takes whatever stands at the current index, which is 0 after opening.
    runes().runes[0] = c.rune;

    runes().Select();
    EXPECT_TRUE(*RunePanel::RuneFlag(match(), c.rune));
    EXPECT_EQ(Played(audio().selectRune), c.selectSound);
    EXPECT_EQ(Played(audio().shipHeal), c.healSound);
    EXPECT_TRUE(data(stage).stageStarted);
    // IsShown turns false as soon as the way out begins, not when the transition ends.
    EXPECT_FALSE(runes().IsShown());
    Step(2);  // the fixed step clamps health into the maximum
    EXPECT_EQ(match().ship_health, c.health);
    EXPECT_EQ(match().upgrade_maxHealth, c.maxHealth);
    EXPECT_EQ(match().ship_maxHealth, c.maxHealth);
    EXPECT_EQ(match().upgrade_maxShield, c.shield);
    EXPECT_EQ(match().upgrade_maxAmmo, c.ammo);
    // Shield and ammo maxima are kept twice: in whole points, and as the ship's own maximum, which
    // is the points times a factor from the config. Both have to move together.
    EXPECT_FLOAT_EQ(match().ship_maxShield, upgrades().maxShield_percent * c.shield);
    EXPECT_FLOAT_EQ(match().ship_maxAmmo, upgrades().maxAmmo_percent * c.ammo);
    // Only the rune on show is taken.
    for (int other = 0; other < RunePanel::kRuneCount; ++other)
      if (other != c.rune) {
        EXPECT_FALSE(*RunePanel::RuneFlag(match(), other)) << other;
      }
  }
}

// The closing panel is still there to be tapped, so Select itself has to refuse. One taking turns
// 2 of 3 health into 3 of 4; a second would make it 4 of 5.
TEST_F(RuneShopTest, ASecondTapOnTheWayOutTakesNothingMore) {
  match().ship_health = 2;
  runes().Show(true);
  Step(15);
  // This rune is used because its effect adds up. A second taking of a rune that merely sets a
  // flag would leave no trace.
  runes().runes[0] = RunePanel::kMaxHealth;
  runes().Select();
  Step(1);
  // Makes sure the second Select really falls into the transition, as otherwise the test would
  // prove nothing.
  ASSERT_TRUE(Extensions::IsOnTransitionOut(runes().gameObject()));
  runes().Select();
  Step(2);
  EXPECT_EQ(match().upgrade_maxHealth, 4);
  EXPECT_EQ(match().ship_health, 3);
}

TEST_F(RuneShopTest, TheButtonsOfTheRuneTemplatePageAndTake) {
  ui->ShowRunePanel();
  // Tap aims at the button's present corners, so the panel is given time to come to rest first.
  Step(15);
  // Remembered before paging, so the check at the end tells the rune of the second page from that
  // of the first.
  const int second = runes().runes.at(1);
  Tap(runes().nextButton);
  EXPECT_EQ(runes().current, 1);
  Tap(runes().previousButton);
  EXPECT_EQ(runes().current, 0);
  Tap(runes().nextButton);
  Tap(runes().selectButton);
  EXPECT_TRUE(*RunePanel::RuneFlag(match(), second));
  EXPECT_TRUE(data(stage).stageStarted);
}

TEST_F(RuneShopTest, EveryRuneHasAnIconAndADescriptionInEveryLanguage) {
  const game::RuneParams& params = hub->configLevel->runeParams;
  for (int rune = 0; rune < RunePanel::kRuneCount; ++rune) {
    SCOPED_TRACE(rune);
    EXPECT_TRUE(static_cast<bool>(*RunePanel::RuneIcon(params, rune)));
    const game::TextRef& text = *RunePanel::RuneDescription(params, rune);
    // Fatal on purpose, because the next line dereferences the text.
    ASSERT_TRUE(static_cast<bool>(text));
    for (const std::string* s : {&text->en, &text->es, &text->pt, &text->ru, &text->ja, &text->ch})
      EXPECT_FALSE(s->empty());
  }
}

// --- The shop ---------------------------------------------------------------------------------

TEST_F(RuneShopTest, RefreshWorksOutEachOfferFromTheRunAndTheCoins) {
  const game::UpgradeParams& up = upgrades();
  // The rows that stand at the limit are written with a plain 6, so the table holds only while the
  // config agrees.
  ASSERT_EQ(up.maxHealth_limit, 6);
  struct Case {
    const char* name;
    int health, maxHealth, shield, ammo;
    float coins;
    StyleType style;
    // Whether each button is there at all. Infinite runs lose the health offer but keep shield and
    // ammo.
    bool healthOn, shieldOn, ammoOn;
    bool heal;  // the health offer is a heal, not a new point
    // One flag serves all three offers, because 100 coins pay for any of them and 10 for none.
    bool affordable;
  };
  const Case cases[] = {
      {"hurt", 2, 3, 3, 3, 100, StyleType::STANDARD, true, true, true, true, true},
      {"full health", 3, 3, 3, 3, 100, StyleType::STANDARD, true, true, true, false, true},
      {"poor", 2, 3, 3, 3, 10, StyleType::STANDARD, true, true, true, true, false},
      {"health at the limit", 6, 6, 3, 3, 100, StyleType::STANDARD, false, true, true, false, true},
      {"hurt with the maximum at the limit", 5, 6, 3, 3, 100, StyleType::STANDARD, true, true, true,
       true, true},
      {"infinite", 2, 3, 3, 3, 100, StyleType::INFINITE, false, true, true, true, true},
      {"shield and ammo at the limit", 2, 3, 6, 6, 100, StyleType::STANDARD, true, false, false,
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The run is written directly and RefreshData called without opening the panel, so these
    // results depend on the run and the coins alone.
    match().ship_health = c.health;
    match().upgrade_maxHealth = c.maxHealth;
    match().upgrade_maxShield = c.shield;
    match().upgrade_maxAmmo = c.ammo;
    match().match_style = c.style;
    SetCoins(c.coins);
    shop().RefreshData();

    // Health below its maximum makes the offer a heal, so 5 of 6 can still be healed although the
    // maximum cannot grow. Price and label are worked out even where the button is hidden, as in
    // the infinite row.
    const int healthPrice = c.heal ? up.heal_price : up.maxHealth_price;
    EXPECT_EQ(shop().upgradeHealthPrice, healthPrice);
    EXPECT_EQ(shop().healthLabel->text, c.heal ? hub->configText->Shop_healHealth_Label->en
                                               : hub->configText->Shop_maxHealth_Label->en);
    EXPECT_EQ(shop().healthCoinText->text, std::to_string(healthPrice));
    EXPECT_EQ(shop().shieldCoinText->text, std::to_string(up.maxShield_price));
    EXPECT_EQ(shop().ammoCoinText->text, std::to_string(up.maxAmmo_price));
    const std::pair<engine::Image*, bool> offers[] = {{shop().healthBuyButton, c.healthOn},
                                                      {shop().shieldBuyButton, c.shieldOn},
                                                      {shop().ammoBuyButton, c.ammoOn}};
    for (auto [button, on] : offers) {
      EXPECT_EQ(button->gameObject()->activeSelf(), on) << button->gameObject()->name;
      // The sprite tells whether the coins suffice, which has no meaning on a hidden button.
      if (on) {
        EXPECT_EQ(button->sprite.get(),
                  (c.affordable ? shop().enoughBuySprite : shop().notEnoughBuySprite).get());
      }
    }
    // These flags join both conditions, offered and affordable, and Select later goes by them
    // instead of working them out again.
    EXPECT_EQ(shop().canbuyHealth, c.healthOn && c.affordable);
    EXPECT_EQ(shop().canbuyShield, c.shieldOn && c.affordable);
    EXPECT_EQ(shop().canbuyAmmo, c.ammoOn && c.affordable);

    // Health pieces: filled, then lost, then not owned; shield and ammo: owned, then not.
    auto expectBar = [this](const std::vector<engine::Image*>& pieces, int filled, int owned) {
      for (size_t i = 0; i < pieces.size(); ++i) {
        const int at = static_cast<int>(i);
        // Piece indices start at 0. With 2 of 3 health, pieces 0 and 1 are filled, piece 2 is
        // damaged and those from 3 on are disabled.
        const engine::SpriteRef& want = at < filled  ? shop().barSprite
                                        : at < owned ? shop().barDamagedSprite
                                                     : shop().disabledBarSprite;
        EXPECT_EQ(pieces[i]->sprite.get(), want.get()) << "piece " << i;
      }
    };
    expectBar(shop().healthPieces, c.health, c.maxHealth);
    // Shield and ammo pass the same number twice, which leaves no room for a damaged piece.
    expectBar(shop().shieldPieces, c.shield, c.shield);
    expectBar(shop().ammoPieces, c.ammo, c.ammo);
  }
}

TEST_F(RuneShopTest, BuyingPaysTheRefreshedPriceAndGrowsTheRun) {
  const game::UpgradeParams& up = upgrades();
  // Each call to Select plays exactly one of these, so the sound tells a health purchase, another
  // purchase and a refusal apart.
  enum Sound { Heal, Buy, Refused };
  struct Case {
    const char* name;
    int n;
    int health;  // before
    float coins;
    int healthAfter, maxHealthAfter, shieldAfter, ammoAfter;
    // Zero for a refusal, so the balance is expected to stay as it was.
    int price;
    Sound sound;
  };
  const Case cases[] = {
      {"a heal", 0, 2, 100, 3, 3, 3, 3, up.heal_price, Heal},
      {"a new health point at full health", 0, 3, 100, 4, 4, 3, 3, up.maxHealth_price, Heal},
      {"a shield point", 1, 3, 100, 3, 3, 4, 3, up.maxShield_price, Buy},
      {"an ammo point", 2, 3, 100, 3, 3, 3, 4, up.maxAmmo_price, Buy},
      {"any other number buys ammo", 7, 3, 100, 3, 3, 3, 4, up.maxAmmo_price, Buy},
      {"health without the coins", 0, 2, 10, 2, 3, 3, 3, 0, Refused},
      {"shield without the coins", 1, 3, 10, 3, 3, 3, 3, 0, Refused},
      {"ammo without the coins", 2, 3, 10, 3, 3, 3, 3, 0, Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logic->InitMatchData();
    match().ship_health = c.health;
    match().GainCoins(c.coins);
    // Read after the coins are gained, so the later comparison covers the payment alone.
    const float score = match().match_coinsCollected;
    QuietDown();
    // Opening refreshes the offers, and Select relies on that refresh. The health and coins
    // therefore have to be set before it.
    shop().Show(true);
    Step(1);

    // 0 stands for health, 1 for shield and every other number in the table for ammo.
    shop().Select(c.n);
    EXPECT_EQ(Played(audio().shipHeal), c.sound == Heal);
    EXPECT_EQ(Played(audio().shopBuy), c.sound == Buy);
    EXPECT_EQ(Played(audio().notEnoughCoins), c.sound == Refused);
    EXPECT_EQ(match().GetCoins(), static_cast<int>(c.coins) - c.price);
    EXPECT_FLOAT_EQ(match().match_coinsCollected, score) << "paying never lowers the score";
    // Health and the ship's maxima are checked after two steps, once the run has been updated from
    // the purchase.
    Step(2);
    EXPECT_EQ(match().ship_health, c.healthAfter);
    EXPECT_EQ(match().upgrade_maxHealth, c.maxHealthAfter);
    EXPECT_EQ(match().ship_maxHealth, c.maxHealthAfter);
    EXPECT_EQ(match().upgrade_maxShield, c.shieldAfter);
    EXPECT_FLOAT_EQ(match().ship_maxShield, up.maxShield_percent * c.shieldAfter);
    EXPECT_EQ(match().upgrade_maxAmmo, c.ammoAfter);
    EXPECT_FLOAT_EQ(match().ship_maxAmmo, up.maxAmmo_percent * c.ammoAfter);
    // Every purchase refreshes: the bars show the run as it now stands.
    EXPECT_EQ(shop().healthPieces.at(static_cast<size_t>(c.healthAfter) - 1)->sprite.get(),
              shop().barSprite.get());
    // Indices start at 0, so the maximum itself is the index of the first piece not owned: with a
    // maximum of 4, pieces 0 to 3 are owned and piece 4 is disabled.
    EXPECT_EQ(shop().healthPieces.at(static_cast<size_t>(c.maxHealthAfter))->sprite.get(),
              shop().disabledBarSprite.get());
    // A purchase can change what the health offer is. Healing from 2 to 3 of 3 turns the next
    // offer into a new point at its own price.
    EXPECT_EQ(shop().upgradeHealthPrice,
              match().ship_health < match().upgrade_maxHealth ? up.heal_price : up.maxHealth_price);
    // Buying leaves the level waiting; the close button is what starts it.
    EXPECT_FALSE(data(stage).stageStarted);
  }
}

// Select trusts the canbuy flags of the last refresh. The first half empties the purse after a
// refresh and still buys; the second fills it without a refresh and is still refused.
TEST_F(RuneShopTest, APurchaseGoesByTheLastRefreshNotByTheCoinsOfTheMoment) {
  SetCoins(100);
  shop().RefreshData();
  SetCoins(0);
  shop().Select(1);
  EXPECT_EQ(match().upgrade_maxShield, 4) << "allowed at the refresh";
  // The price is taken from an empty purse here, and the balance stays at 0 instead of going
  // negative.
  EXPECT_EQ(match().GetCoins(), 0);
  EXPECT_FALSE(shop().canbuyShield) << "and the refresh after it sees the empty purse";

  QuietDown();
  match().GainCoins(100);
  // canbuyAmmo is still false from the refresh at 0 coins. The refused call refreshes in its turn,
  // so the flag is true afterwards and a second try would go through.
  shop().Select(2);
  EXPECT_TRUE(Played(audio().notEnoughCoins));
  EXPECT_EQ(match().upgrade_maxAmmo, 3);
  EXPECT_EQ(match().GetCoins(), 100);
  EXPECT_TRUE(shop().canbuyAmmo);
}

TEST_F(RuneShopTest, TheShopOpensOnTheBalanceFollowsTheHudAndItsButtonsBuyAndClose) {
  match().GainCoins(80);
  ui->ShowShopPanel();
  Step(15);
  ASSERT_TRUE(shop().IsShown());
  EXPECT_TRUE(shop().closeButton->activeSelf());
  // The display opens on the balance itself instead of counting up to it from zero.
  EXPECT_EQ(shop().coinCounter->showCount, 80);
  EXPECT_EQ(shop().canbuyShield, true);

  Tap(shop().shieldBuyButton->gameObject());
  EXPECT_EQ(match().upgrade_maxShield, 4);
  // The HUD's coin update counts the shop's display down to the new balance.
  Step(30);
  // count is the number being headed for and showCount the one on display. Thirty steps are enough
  // for the two to meet.
  EXPECT_EQ(shop().coinCounter->count, 80 - upgrades().maxShield_price);
  EXPECT_EQ(shop().coinCounter->showCount, 80 - upgrades().maxShield_price);

  QuietDown();
  Tap(shop().closeButton);
  EXPECT_TRUE(Played(audio().buttonPress));
  // The level starts with the tap on the close button, while the panel still needs the steps below
  // to leave and be deactivated.
  EXPECT_TRUE(data(stage).stageStarted);
  Step(15);
  EXPECT_FALSE(shop().IsShown());
  EXPECT_FALSE(shop().gameObject()->activeSelf());
}

TEST_F(RuneShopTest, TheShopTemplateHasAPieceForEveryPointTheLimitsAllow) {
  const game::UpgradeParams& up = upgrades();
  const std::pair<const std::vector<engine::Image*>*, int> bars[] = {
      {&shop().healthPieces, up.maxHealth_limit},
      {&shop().shieldPieces, up.maxShield_limit},
      {&shop().ammoPieces, up.maxAmmo_limit}};
  for (auto [pieces, limit] : bars) {
    // More pieces than the limit are fine, since the spare ones stay disabled. With fewer, a point
    // could be bought that no piece shows.
    EXPECT_GE(static_cast<int>(pieces->size()), limit);
    for (engine::Image* piece : *pieces) EXPECT_NE(piece, nullptr);
  }
}

}  // namespace
}  // namespace gametest
