// What the computer player buys and takes: the balance report measures the game through it, so
// a bot that spends blindly or takes the wrong rune skews every figure.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/config/UpgradeParams.h"
#include "game/dev/BotStrategy.h"
#include "game/flow/MatchData.h"
#include "game/ui/RunePanel.h"
#include "game/ui/ShopPanel.h"

namespace game {
namespace {

// An unknown name gives an empty optional instead of falling back to a style, so a mistyped name
// can be told from a chosen one.
TEST(BotStrategy, ParsesTheStyleNamesInAnyCase) {
  EXPECT_EQ(BotStrategy::ParseStyle("standard"), StyleType::STANDARD);
  EXPECT_EQ(BotStrategy::ParseStyle("LASER"), StyleType::LASER);
  EXPECT_EQ(BotStrategy::ParseStyle("OneDimension"), StyleType::ONEDIMENSION);
  EXPECT_EQ(BotStrategy::ParseStyle("patient"), StyleType::PATIENT);
  EXPECT_EQ(BotStrategy::ParseStyle("infinite"), StyleType::INFINITE);
  EXPECT_EQ(BotStrategy::ParseStyle("tutorial"), std::nullopt);
  EXPECT_EQ(BotStrategy::ParseStyle(""), std::nullopt);
  // Each of the five names that StyleName prints must parse back to its own style, so changing a
  // name on one side alone fails here.
  for (StyleType s : {StyleType::STANDARD, StyleType::LASER, StyleType::ONEDIMENSION,
                      StyleType::PATIENT, StyleType::INFINITE})
    EXPECT_EQ(BotStrategy::ParseStyle(BotStrategy::StyleName(s)), s);
}

// Only health is a current value; maxHealth, shield and ammo are the sizes of the three bars.
// expected is the offer to buy, 0 for health, 1 for shield and 2 for ammo, or empty to buy
// nothing.
struct ShopCase {
  const char* name;
  StyleType style;
  int health, maxHealth, shield, ammo;
  float coins;
  bool canHealth, canShield, canAmmo;
  std::optional<int> expected;
};

// The prices decide the cases: a whole ship with 50 coins could pay 35 or 45, but would be left
// with 15 or 5, less than the 25 of a heal. With 80 it pays 45 and still holds 35. The infinite
// style spends 35 of its 40 since it keeps nothing back.
TEST(BotStrategy, BuysByNeed) {
  UpgradeParams prices;
  prices.heal_price = 25;
  prices.maxHealth_price = 45;
  prices.maxShield_price = 35;
  prices.maxAmmo_price = 35;
  const ShopCase cases[] = {
      {"hurt: the heal first", StyleType::STANDARD, 2, 3, 3, 3, 30, true, true, true, 0},
      {"hurt and too poor to heal: saves up", StyleType::STANDARD, 2, 3, 3, 3, 20, false, false,
       false, std::nullopt},
      {"whole: keeps a heal's price in hand", StyleType::STANDARD, 3, 3, 3, 3, 50, true, true, true,
       std::nullopt},
      {"whole and rich: health first", StyleType::STANDARD, 3, 3, 3, 3, 80, true, true, true, 0},
      {"the laser wants ammo", StyleType::LASER, 3, 3, 3, 3, 80, true, true, true, 2},
      {"patience wants the shield", StyleType::PATIENT, 3, 3, 3, 3, 80, true, true, true, 1},
      {"a bar two pieces behind comes first", StyleType::STANDARD, 4, 4, 2, 4, 80, true, true, true,
       1},
      {"a closed offer is not bought", StyleType::STANDARD, 3, 3, 3, 3, 80, false, false, true, 2},
      {"infinite cannot heal: no reserve", StyleType::INFINITE, 3, 3, 3, 3, 40, false, true, true,
       1},
  };
  for (const ShopCase& c : cases) {
    MatchData match;
    match.match_style = c.style;
    match.ship_health = c.health;
    match.upgrade_maxHealth = c.maxHealth;
    match.upgrade_maxShield = c.shield;
    match.upgrade_maxAmmo = c.ammo;
    match.ship_coins = c.coins;
    ShopPanel shop;
    shop.canbuyHealth = c.canHealth;
    shop.canbuyShield = c.canShield;
    shop.canbuyAmmo = c.canAmmo;
    // Health has one offer with two prices: 25 for a heal while points are missing, 45 for a
    // longer bar once the ship is whole.
    shop.upgradeHealthPrice = c.health < c.maxHealth ? prices.heal_price : prices.maxHealth_price;
    shop.upgradeShieldPrice = prices.maxShield_price;
    shop.upgradeAmmoPrice = prices.maxAmmo_price;
    EXPECT_EQ(BotStrategy::NextPurchase(c.style, match, shop, prices), c.expected) << c.name;
  }
}

// The answer is a position in the list of offered runes, not a rune number: {0, kHeal, 8} gives 1
// because the heal stands second.
TEST(BotStrategy, TakesTheRuneWorthMostToTheStyle) {
  MatchData match;
  match.ship_health = 1;
  match.ship_maxHealth = 3;
  // At one health point the heal beats everything.
  EXPECT_EQ(BotStrategy::BestRunePage(StyleType::STANDARD, {0, RunePanel::kHeal, 8}, match), 1);
  // Back to 3 of 3 health, so that the need for a heal no longer outweighs the style's own taste.
  match.ship_health = 3;
  // The extra shield is the infinite style's health; the laser lives on ammo.
  EXPECT_EQ(BotStrategy::BestRunePage(StyleType::INFINITE, {1, 4, 8}, match), 2);
  EXPECT_EQ(BotStrategy::BestRunePage(StyleType::LASER, {0, 1, 2}, match), 2);
  // A tie keeps the first page.
  EXPECT_EQ(BotStrategy::BestRunePage(StyleType::STANDARD, {0, 2}, match), 0);
  // A rune with no worth would be ranked below all the others by accident, so a rune added to
  // kRuneCount has to get a positive one.
  for (int rune = 0; rune < RunePanel::kRuneCount; ++rune)
    EXPECT_GT(BotStrategy::RuneWorth(StyleType::STANDARD, rune, match), 0) << rune;
}

}  // namespace
}  // namespace game
