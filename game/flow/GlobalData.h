#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/config/TextLanguage.h"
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

  // Fills the record from the store, keeping every field that can be read: a damaged field
  // falls back to its default (a language to the device's, a ship not unlocked yet to the
  // first) with one logged error naming it, the stored table is kept aside before the mended
  // record is saved. With no record at all, makes the default one (language from the device)
  // and saves it. Either way the text logic gets the language. True when the language panel
  // should open first (pickInitialLanguage): the device language has none of our translations
  // and no stored language was read.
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

  // Reads a stored text as far as it goes: the fields before a cut-off stand, a field of the
  // wrong type keeps its default, a negative count becomes 0, a language outside the six EN
  // and a ship outside shipCount (not checked when 0) the first. Keys it does not know are
  // skipped (a newer build wrote them); keys it misses keep their defaults (an older build did
  // not have them). Each fault goes to `problems` ("/exp: expected integer"). Empty only when
  // the text holds no record at all.
  static std::optional<GlobalData> Parse(const std::string& text, size_t shipCount,
                                         std::vector<std::string>* problems = nullptr);
};

}  // namespace game
