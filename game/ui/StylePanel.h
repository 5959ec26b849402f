#pragma once

#include "engine/render/Sprite.h"
#include "game/config/TextTranslation.h"
#include "game/flow/StyleType.h"
#include "game/ui/UIPanel.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class GlobalData;
class StyleParams;

// Style selection, which starts the waiting main stage. It pages through six entries: the
// tutorial (a standard run that plays every lesson again) and the five styles. Laser, one
// dimension and patient open with experience, infinite with the first victory.
class StylePanel : public UIPanel {
 public:
  static constexpr int kTutorialEntry = 0;
  static constexpr int kEntryCount = 6;

  engine::SpriteRef lockedSprite;
  engine::Image* visual = nullptr;
  engine::Text* descriptionText = nullptr;
  engine::GameObject* previousButton = nullptr;  // calls Previous
  engine::GameObject* nextButton = nullptr;      // calls Next
  engine::GameObject* selectButton = nullptr;    // calls Select; on only for an open entry
  int current = 1;                               // entry on show
  int max = kEntryCount;
  engine::GameObject* backButton = nullptr;  // calls GoBack

  void Fields(engine::FieldVisitor& v) override;
  // Binds the four buttons.
  void Awake() override;

  // Opens on the style of the last run (never on the tutorial), or leaves.
  void Show(bool show);
  void RefreshData();
  void ShowLocked();
  void Previous();
  void Next();
  void GoBack();
  // Starts a run in the entry on show. Nothing happens while the select button is off.
  void Select();

  // The style an entry plays: the tutorial and entry 1 are both standard.
  static StyleType StyleOf(int entry);
  // The entry that shows a style.
  static int EntryOf(StyleType style);
  static bool IsUnlocked(int entry, const StyleParams& params, const GlobalData& record);
  // What unlocks the entry, in the current language: its experience level, or the first
  // victory for the infinite style. Empty for the entries that are always open.
  static std::string LockedLabel(int entry, const StyleParams& params);
  static const engine::SpriteRef& IconOf(int entry, const StyleParams& params);
  static const TextRef& DescriptionOf(int entry, const StyleParams& params);
};

}  // namespace game
