#include "game/dev/BotStrategy.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "game/config/UpgradeParams.h"
#include "game/flow/MatchData.h"
#include "game/ui/RunePanel.h"
#include "game/ui/ShopPanel.h"

namespace game {

namespace {

struct StyleTaste {
  StyleType style;
  const char* name;
  // Worth of runes 0..9: double reflect, double hit, absorb ammo, enemies explode, half charge
  // time, heal, max health, spawn bullets, extra shield, max ammo and shield.
  std::array<int, RunePanel::kRuneCount> runeWorth;
  // The bars the style lives on, most wanted first: 0 health, 1 shield, 2 ammo.
  std::array<int, 3> bars;
};

// A standard run lives on health and the shield; the laser drinks ammo while it charges; one
// dimension never rests on a side stage, so every point of health counts twice; the patient
// style's enemies loop longer, so what clears the field (explosions, reflections) is worth
// more; the infinite style cannot heal, so the extra shield is its health.
constexpr StyleTaste kTastes[] = {
    {StyleType::STANDARD, "standard", {4, 6, 4, 5, 6, 10, 9, 5, 8, 7}, {0, 1, 2}},
    {StyleType::LASER, "laser", {3, 4, 8, 5, 7, 10, 8, 5, 7, 9}, {2, 0, 1}},
    {StyleType::ONEDIMENSION, "onedimension", {4, 6, 4, 6, 5, 10, 9, 5, 8, 7}, {0, 1, 2}},
    {StyleType::PATIENT, "patient", {6, 5, 4, 7, 5, 10, 9, 6, 8, 7}, {1, 0, 2}},
    {StyleType::INFINITE, "infinite", {4, 6, 5, 6, 5, 0, 0, 5, 10, 9}, {1, 2, 0}},
};

const StyleTaste& TasteOf(StyleType style) {
  for (const StyleTaste& t : kTastes)
    if (t.style == style) return t;
  return kTastes[0];
}

bool Allowed(int bar, const ShopPanel& shop) {
  return bar == 0 ? shop.canbuyHealth : bar == 1 ? shop.canbuyShield : shop.canbuyAmmo;
}

int Price(int bar, const ShopPanel& shop) {
  return bar == 0   ? shop.upgradeHealthPrice
         : bar == 1 ? shop.upgradeShieldPrice
                    : shop.upgradeAmmoPrice;
}

int Pieces(int bar, const MatchData& match) {
  return bar == 0   ? match.upgrade_maxHealth
         : bar == 1 ? match.upgrade_maxShield
                    : match.upgrade_maxAmmo;
}

}  // namespace

std::optional<StyleType> BotStrategy::ParseStyle(const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const StyleTaste& t : kTastes)
    if (lower == t.name) return t.style;
  return std::nullopt;
}

const char* BotStrategy::StyleName(StyleType style) { return TasteOf(style).name; }

const char* BotStrategy::StyleNames() { return "standard, laser, onedimension, patient, infinite"; }

const char* BotStrategy::RuneName(int rune) {
  static constexpr const char* kNames[RunePanel::kRuneCount] = {
      "doubleReflect", "doubleHit", "absorbAmmo",   "enemiesExplode", "halfChargeTime",
      "heal",          "maxHealth", "spawnBullets", "extraShield",    "maxAmmoShield"};
  return rune >= 0 && rune < RunePanel::kRuneCount ? kNames[rune] : "none";
}

int BotStrategy::RuneWorth(StyleType style, int rune, const MatchData& match) {
  if (rune < 0 || rune >= RunePanel::kRuneCount) return 0;
  int worth = TasteOf(style).runeWorth[static_cast<size_t>(rune)];
  // Health is worth most to a ship that has little of it left.
  if (rune == RunePanel::kMaxHealth && match.ship_health < match.ship_maxHealth) worth += 1;
  return worth;
}

int BotStrategy::BestRunePage(StyleType style, const std::vector<int>& offer,
                              const MatchData& match) {
  int best = 0;
  for (size_t i = 1; i < offer.size(); ++i)
    if (RuneWorth(style, offer[i], match) >
        RuneWorth(style, offer[static_cast<size_t>(best)], match))
      best = static_cast<int>(i);
  return best;
}

std::optional<int> BotStrategy::NextPurchase(StyleType style, const MatchData& match,
                                             const ShopPanel& shop, const UpgradeParams& prices) {
  const int coins = match.GetCoins();
  const bool hurt = match.ship_health < match.upgrade_maxHealth;
  // Hurt: the heal first, whatever it leaves.
  if (hurt) {
    if (shop.canbuyHealth) return 0;
    // Too poor to heal now: save up rather than spend on bars.
    if (style != StyleType::INFINITE) return std::nullopt;
  }
  // Whole: keep a heal's price in hand (the infinite style cannot heal), and spend the rest on
  // the bar the style wants most, unless another it wants is two pieces behind.
  const int reserve = style == StyleType::INFINITE ? 0 : prices.heal_price;
  const std::array<int, 3>& bars = TasteOf(style).bars;
  std::optional<int> pick;
  int pickScore = 0;
  for (size_t rank = 0; rank < bars.size(); ++rank) {
    const int bar = bars[rank];
    if (bar == 0 && hurt) continue;  // the health offer is a heal then
    if (!Allowed(bar, shop) || coins - Price(bar, shop) < reserve) continue;
    const int score = Pieces(bar, match) + static_cast<int>(rank);
    if (!pick || score < pickScore) {
      pick = bar;
      pickScore = score;
    }
  }
  return pick;
}

const char* BotStrategy::PurchaseName(int n, const MatchData& match) {
  if (n == 0) return match.ship_health < match.upgrade_maxHealth ? "a heal" : "a health point";
  return n == 1 ? "a shield piece" : "an ammo piece";
}

}  // namespace game
