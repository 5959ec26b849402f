#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/flow/StyleType.h"

namespace game {

class MatchData;
class ShopPanel;
class UpgradeParams;

// What the computer player chooses between the stages, as a player who knows the style would:
// the rune worth most to the style, and in the shop a heal when hurt, then the bars the style
// lives on, keeping a heal's price in hand once the ship is whole.
class BotStrategy {
 public:
  // The style and ship a bot run asks for (`--bot-style`, `--bot-ship`); none keeps what the
  // save and the style panel offer.
  struct Choice {
    std::optional<StyleType> style;
    std::optional<int> ship;
  };

  // The names the option takes: standard, laser, onedimension, patient, infinite (any case).
  static std::optional<StyleType> ParseStyle(const std::string& name);
  static const char* StyleName(StyleType style);
  static const char* StyleNames();  // for --help

  // How much a rune (RunePanel's numbers 0..9) is worth to a run of the style, in the state
  // the run is in. Higher is better; every rune is worth something.
  static const char* RuneName(int rune);
  static int RuneWorth(StyleType style, int rune, const MatchData& match);
  // The page of the offer holding the rune worth most.
  static int BestRunePage(StyleType style, const std::vector<int>& offer, const MatchData& match);

  // One purchase the shop's last refresh allows and the run needs: 0 health (a heal when hurt,
  // else one more point), 1 shield, 2 ammo, as ShopPanel::Select takes it; none when the bot
  // should leave the shop.
  static std::optional<int> NextPurchase(StyleType style, const MatchData& match,
                                         const ShopPanel& shop, const UpgradeParams& prices);
  static const char* PurchaseName(int n, const MatchData& match);
};

}  // namespace game
