#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/flow/TextLanguage.h"
#include "game/flow/TutorialData.h"

namespace engine {
class FieldVisitor;
}

namespace game {

// Everything the game keeps from one start to the next, saved as compact JSON (keys in
// declaration order) under the preference key "GlobalData". One record for the life of the
// play scene; the level logic makes it and loads it at start-up.
class GlobalData {
 public:
  static constexpr const char* kPreferenceKey = "GlobalData";

  int exp = 0;  // all experience ever earned
  int selectedShip = 0;
  TextLanguage currentLanguage = TextLanguage::EN;
  bool soundOn = true;
  bool gameFinished = false;  // won once: unlocks the infinite style
  TutorialData tutorialData;
  int standardHighscore = 0;
  int laserHighscore = 0;
  int oneDimensionHighscore = 0;
  int patientHighscore = 0;
  int infiniteHighscore = 0;

  void Fields(engine::FieldVisitor& v);

  // Fills the record from the store, or, when there is no readable record, makes the default
  // one (language from the device), saves it at once and so replaces whatever was unreadable.
  // Either way the text logic gets the language. True when the device language has none of
  // our translations: the level logic then opens the language panel first
  // (pickInitialLanguage).
  bool LoadGlobalData();
  // Stores the record and writes the store to disk now.
  void SaveGlobalData();
  void ChangeLanguage(TextLanguage language);
  void ChangeSound();
  std::shared_ptr<TutorialData> CopyTutorialData() const;

  // Experience levels from the hub's game_expLevels: the level reached (from 0, never past
  // the last entry), the experience gained inside it, and what it needs.
  int GetCurrentExpLevel() const;
  int GetCurrentExp() const;
  int GetCurrentExpTotal() const;

  // The first language from the device's language code ("es", "pt-BR", "zh-Hans"); empty
  // when we have no translation for it (also plain or traditional Chinese, or no code).
  static std::optional<TextLanguage> LanguageFromDevice(const std::string& code);

  // Reads a stored text. Empty when it is not a record this game could have written: bad or
  // cut-off JSON, a wrong type, a language outside the six or a ship outside shipCount (not
  // checked when 0).
  // Keys it does not know are skipped (a newer build wrote them); keys it misses keep their
  // defaults (an older build did not have them).
  static std::optional<GlobalData> Parse(const std::string& text, size_t shipCount);
};

}  // namespace game
