#pragma once

#include <vector>

#include "engine/render/Sprite.h"
#include "game/config/TextTranslation.h"
#include "game/ui/UIPanel.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class MatchData;
class RuneParams;
class ShipsParams;

// The rune choice at the start of every level after the first: three different runes the run
// does not own yet, one page each, and the one taken stays for the rest of the run. Runes are
// known by their numbers 0..9 (double reflect, double hit, absorb ammo, enemies explode, half
// charge time, heal, max health, spawn bullets, extra shield, max ammo and shield).
class RunePanel : public UIPanel {
 public:
  static constexpr int kRuneCount = 10;
  static constexpr int kHeal = 5;
  static constexpr int kMaxHealth = 6;
  static constexpr int kMaxAmmoShield = 9;

  engine::Image* visual = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::GameObject* previousButton = nullptr;  // calls Previous
  engine::GameObject* nextButton = nullptr;      // calls Next
  engine::GameObject* selectButton = nullptr;    // calls Select
  int current = 0;
  const int max = 3;
  std::vector<int> runes;  // the offer, in draw order

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

  // Opens with a fresh offer; with fewer than three runes to offer the level starts at once and
  // the panel stays away.
  void Show(bool show);
  bool EnoughRunes() const;
  // Draws three different eligible runes. Should fewer exist, it stops with what it found
  // rather than draw forever.
  void GetRunes();
  void RefreshData();
  void Previous();
  void Next();
  // Takes the rune on show and starts the level.
  void Select();

  // The run's flag of a rune (null for a number that is no rune).
  static bool* RuneFlag(MatchData& match, int rune);
  // Whether a rune may be offered to this run flying this ship (null: a ship the balance does not
  // know, which rules out the runes that depend on it).
  static bool IsEligible(int rune, const MatchData& match, const ShipsParams* ship);
  static const engine::SpriteRef* RuneIcon(const RuneParams& params, int rune);
  static const TextRef* RuneDescription(const RuneParams& params, int rune);
  // The rune a uniform value in [0, 1) stands for: tenths, in rune order.
  static int RuneFromValue(float v);

 private:
  bool Eligible(int rune) const;
};

}  // namespace game
