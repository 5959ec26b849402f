#pragma once

#include <vector>

#include "game/ui/UIPanel.h"

namespace engine {
class GameObject;
}

namespace game {

// The language choice, from the settings or, at a first start whose device language we have
// no translation for, before anything else (then without a way back).
class LanguagePanel : public UIPanel {
 public:
  engine::GameObject* backButton = nullptr;  // calls ShowSettingsPanel
  // The language buttons by number: entry n calls SetLanguage(n).
  std::vector<engine::GameObject*> languageButtons;

  void Fields(engine::FieldVisitor& v) override;
  void Awake() override;

  void Show(bool show);
  // 0 to 5: EN, ES, PT, RU, JA, CH; any other number keeps the language. Then back to the
  // settings, or, after the first-start pick, on to the tutorial run or the main menu.
  void SetLanguage(int n);
  void ShowSettingsPanel();
};

}  // namespace game
