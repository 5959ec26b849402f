#pragma once

#include "game/ui/UIPanel.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// Settings from the main menu: the sound toggle and the way to the language choice.
class SettingsPanel : public UIPanel {
 public:
  engine::Text* soundButtonText = nullptr;
  engine::GameObject* soundButton = nullptr;     // calls ChangeSound
  engine::GameObject* languageButton = nullptr;  // calls ShowLanguagePanel
  engine::GameObject* backButton = nullptr;      // calls ShowMainMenu

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

  void Show(bool show);
  void UpdateSoundText();
  void ChangeSound();
  void ShowLanguagePanel();
  void ShowMainMenu();

  // The sound toggle's caption for the saved sound setting, in the current language; the
  // pause menu shows the same. Leaves the text alone while no saved record exists yet.
  static void WriteSoundText(engine::Text* text);
  // Flips the sound, applies it and saves; nothing while no saved record exists yet.
  static void FlipSound();
};

}  // namespace game
